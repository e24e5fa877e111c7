#pragma once

#include "framework/pickers/PickerQuery.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vadu::framework {

// Venue types that are not stopped, in their order.
PickerQuery venueTypesQuery();

// The venues of a type (a null type lists nothing) that are in service and free ("KX", also
// an empty status) or booked ("YD"): every column of the venue and StatusName ("空闲",
// "预订"), in their order.
PickerQuery venuesQuery(const QVariant& changDiTypeCode);

// Whether a venue's status marks it booked.
bool isBookedVenueStatus(const QString& status);

// The question asked when a booked venue is chosen.
QString bookedVenueQuestion(const QString& changDiCode);

// Opens the booking of a venue whose guest has come: among the venue's active bookings
// (Status "0" or "3") that begin today or earlier and have not ended yet (their end is later
// than the current minute), the one that begins first gets Status "1". Returns its number,
// empty when there is none. Called by the operation that takes the venue, inside its
// transaction and after its right was asked, so a refused order leaves the booking as it
// was; a database error throws db::DbError.
QString openVenueBooking(const QString& changDiCode, const QDateTime& now);

} // namespace vadu::framework
