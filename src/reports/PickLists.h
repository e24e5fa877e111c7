#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vadu::reports {

// The pick lists of the code and name pairs on the report pages' query panels.
enum class PickList {
    CardType,     // card types not stopped
    AnyCardType,  // every card type, stopped ones too
    User,         // login users
    Salesperson,  // staff who sell
    Shift,        // shifts
    GiftReason,   // gift reasons not stopped
    CancelReason, // cancel reasons not stopped
    Wristband,    // wristbands, narrowed to a wristband type when one is given
    WristbandType,
    Locker, // lockers, narrowed to a locker type when one is given
    LockerType,
    Venue, // venues, narrowed to a venue type when one is given
    VenueType,
};

struct PickListQuery {
    QString sql;
    QVariantMap binds;
    QStringList captions; // of the code and the name column
};

// The statement of a pick list; `narrowBy` is the code of the type edit for the lists that
// follow one (trimmed; ignored when empty or for the other lists).
PickListQuery pickListQuery(PickList list, const QString& narrowBy = {});

} // namespace vadu::reports
