#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vadu::frontdesk {

struct BookingInput {
    QStringList venues;                         // resource codes (venues, trainers) in list order
    QString CardCode, MemberType, CardTypeCode; // the member found, or empty
    QString OrderClient, Phone, Memo;
    QDateTime begin, end; // expected arrival and departure (cut to the minute)
    QString machineName, shiftCode, userId;
    framework::WriteRight right; // asked first inside the transaction
};

// What differs between the bookable resources (venues, trainers). The names are the
// program's own constants, never operator input.
struct BookingKind {
    const char* table;             // the booking table, one row per resource and booking
    const char* resourceTable;     // the resources' own table
    const char* codeColumn;        // the resource's code, in both tables
    const char* nameColumn;        // the resource's name in its own table
    const char* bookableCondition; // what else a resource row needs to be booked ("" nothing)
    const char* numberKind;        // the booking number's kind
    QString emptyText;             // no resource in the list
    QString unknownText;           // %1: the code
    QString collisionText;         // %1: code or name, %2 and %3: the colliding span
    bool collisionNamesResource;   // %1 of the collision is the name, not the code
};
// The object name of the booking dialog's arrival editor: a refused arrival sends the operator
// there.
inline const QString kArrivalField = QStringLiteral("edtBeginTime");

// Venues: SY_ChangDiOrder of Bas_ChangDi, "CD" numbers.
const BookingKind& venueBookingKind();

// Books the resources of `kind` for one span under one number, one row per resource, in one
// transaction. The resources' rows are locked first, in code order (an unknown one, or one
// the kind does not allow, is refused), then each resource in list order is tested for an
// active booking ('0' or '3') overlapping the span; the first collision refuses and nothing
// is written. The other checks are those of bookVenues. Answers the booking number. Refused
// first unless the operator holds `right` now.
DeskOutcome bookResources(const BookingKind& kind, const BookingInput& input);
// Cancels one row of a booking of `kind`, as cancelBooking does for venues.
// Refused first unless the operator holds `right` now.
DeskOutcome cancelResourceBooking(const BookingKind& kind, const QString& vouCode,
                                  const QString& code, const QString& userId,
                                  const framework::WriteRight& right = {});

// Books the venues for one span under one "CD" number, one SY_ChangDiOrder row per venue,
// in one transaction. With the venues' rows locked, each venue in list order is tested for an
// active booking ('0' or '3') overlapping the span (spans that only touch do not collide);
// the first collision refuses with its text naming the venue and that booking's span, and
// nothing is written. An arrival before the current minute, a departure not after the
// arrival and an unknown venue are refused. Answers the booking number.
DeskOutcome bookVenues(const BookingInput& input);

// Cancels one row of a booking (Status '2', QxUser, QxDate), taken-up bookings too; a row
// cancelled already (by QxUser or Status '2') answers "预订单号[" + number + "]已取消!".
DeskOutcome cancelBooking(const QString& vouCode, const QString& ChangDiCode,
                          const QString& userId, const framework::WriteRight& right = {});

// The check of a venue code typed into the booking dialog: "请输入场地编码!", "场地编码[" +
// code + "]不存在,请查证!" or "]已停用,请查证!"; empty when the venue may be booked.
QString bookableVenueRefusal(const QString& code);

// The booking the dialog's information panel shows for a venue: the first one not cancelled
// (empty QxUser, Status '0' or NULL) whose dates cover `day`.
struct BookingInfo {
    QString ChangDiName, OrderClient, Phone; // ChangDiName: the resource's name
    QDateTime begin, end;
};
std::optional<BookingInfo> bookingCoveringDay(const QString& ChangDiCode, const QDate& day);
std::optional<BookingInfo> bookingCoveringDay(const BookingKind& kind, const QString& code,
                                              const QDate& day);

// "预离时间必须大于预抵时间!"
QString departureBeforeArrivalText();

} // namespace vadu::frontdesk
