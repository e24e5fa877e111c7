#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

namespace vadu::frontdesk {

// The filters of the venue booking list; an empty value adds no condition.
struct BookingListFilter {
    std::optional<QDate> bookedFrom, bookedTo;       // 预订日期: vouDate
    std::optional<QDate> cancelledFrom, cancelledTo; // 取消日期: the day of QxDate
    std::optional<QDate> covering;                   // 预订区间: bookings covering the day
    int cardKind = 0; // 0 全部, 1 储值卡, 2 计次卡, 3 时段卡
    QString cardCode, memberName, createUser, cardTypeCode, venueTypeCode, venueCode;
};

// The list's statement and its bound values: every booking row with its member, card type,
// venue, venue type and shift names and the member kind's name, newest number first. The
// columns the list shows come first, in the list's order.
std::pair<QString, QVariantMap> bookingListQuery(const BookingListFilter& filter);

} // namespace vadu::frontdesk
