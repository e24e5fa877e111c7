#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::stock {

struct SupplierInput {
    bool inserting = true;
    QString code; // trimmed before it is checked and stored
    QString previousCode;
    QString name;
    QString typeCode;
};

// Code, name, type given and existing (a stopped type passes), then a code no other
// supplier holds.
framework::Check checkSupplier(const SupplierInput& input);

} // namespace vadu::stock
