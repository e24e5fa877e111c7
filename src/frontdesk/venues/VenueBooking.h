#pragma once

#include "frontdesk/billlock/DeskOutcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vadu::frontdesk {

struct BookingInput {
    QStringList venues;                         // venue codes in the order of the dialog's list
    QString CardCode, MemberType, CardTypeCode; // the member found, or empty
    QString OrderClient, Phone, Memo;
    QDateTime begin, end; // expected arrival and departure (cut to the minute)
    QString machineName, shiftCode, userId;
};

// Books the venues for one span under one "CD" number, one SY_ChangDiOrder row per venue,
// in one transaction. With the venues' rows locked, each venue in list order is tested for an
// active booking ('0' or '3') overlapping the span (spans that only touch do not collide);
// the first collision refuses with its text naming the venue and that booking's span, and
// nothing is written. An arrival before the current minute, a departure not after the
// arrival and an unknown venue are refused. Answers the booking number.
DeskOutcome bookVenues(const BookingInput& input);

// Cancels one row of a booking (Status '2', QxUser, QxDate), taken-up bookings too; a row
// cancelled already answers "预订单号[" + number + "]已取消!".
DeskOutcome cancelBooking(const QString& vouCode, const QString& ChangDiCode,
                          const QString& userId);

// The check of a venue code typed into the booking dialog: "请输入场地编码!", "场地编码[" +
// code + "]不存在,请查证!" or "]已停用,请查证!"; empty when the venue may be booked.
QString bookableVenueRefusal(const QString& code);

// The booking the dialog's information panel shows for a venue: the first one not cancelled
// (empty QxUser, Status '0' or NULL) whose dates cover `day`.
struct BookingInfo {
    QString ChangDiName, OrderClient, Phone;
    QDateTime begin, end;
};
std::optional<BookingInfo> bookingCoveringDay(const QString& ChangDiCode, const QDate& day);

// "预离时间必须大于预抵时间!"
QString departureBeforeArrivalText();

} // namespace vadu::frontdesk
