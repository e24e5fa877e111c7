#pragma once

#include "admin/resources/ResourceKind.h"
#include "framework/pages/Refusal.h"

#include <QString>
#include <QVariant>

namespace vadu::admin {

// Saves and deletes of the resource setup pages. Each runs its checks and its writes in one
// transaction on the shared connection and returns the refusal to show (nothing written)
// or nothing. Database failures throw db::DbError. An item's Status is only ever changed by
// conditional updates, so a front-desk rental or opening that commits first always wins, and
// its bill number (vouCode) is never written here.

struct ResourceTypeInput {
    bool inserting = true;
    QString previousCode; // the code as read, on edit
    QString code;         // as typed
    QString name;
    QVariant orderId;
};

// Required code and name (as typed), then a code held by another type. A changed code
// moves the type's items with it.
framework::Check saveResourceType(const ResourceKind& kind, const ResourceTypeInput& input);
// Refused while the type has items.
framework::Check deleteResourceType(const ResourceKind& kind, const QString& code);

struct ResourceItemInput {
    bool inserting = true;
    QString previousCode;
    QString code;
    QString typeCode;
    QString name;
    bool stop = false;
    QVariant orderId;
    QString chipCode;          // wristbands
    QString itemCode;          // venues: the billing item
    bool lightControl = false; // venues
    QVariant lightControlId;   // venues
};

// Saved (with the item's Status after the save) or refused; a database failure throws.
struct ResourceItemSaved : framework::Outcome {
    QString status;
};

// Checks in this order: code, name, (venues) billing item and light-control number, a code
// held by another item of the table (of any type), a type (none while no type exists). Then the
// stop rule: a stopped item gets 'TY' only from a free state ('KX' or empty; wristbands: anything
// but 'ZY' and 'XP'), otherwise the save is refused with the in-use warning; an item saved in
// service goes back to 'KX' from 'TY' or empty and keeps any other status. A code changes only
// while the item is free or stopped.
ResourceItemSaved saveResourceItem(const ResourceKind& kind, const ResourceItemInput& input);
// Refused while the item is in use, rented or booked (a status other than '', 'KX', 'TY'):
// the bill holding it would point at nothing.
framework::Check deleteResourceItem(const ResourceKind& kind, const QString& code);

} // namespace vadu::admin
