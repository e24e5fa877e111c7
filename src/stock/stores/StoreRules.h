#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::stock {

struct StoreRowInput {
    bool inserting = true;
    QString code;         // trimmed before it is checked and stored
    QString previousCode; // on edit, as read
    QString name;
};

// Code, name, then a code no other store holds.
framework::Check checkStore(const StoreRowInput& input);
// Code, name, then a code no other space of any store holds.
framework::Check checkStoreSpace(const StoreRowInput& input);
// A store that still has spaces cannot be deleted.
framework::Check checkStoreDelete(const QString& storeCode);

} // namespace vadu::stock
