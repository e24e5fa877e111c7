#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::orderdesk {

// The query panel of the trainer booking list: each filter counts only when set (texts when
// not empty after trimming).
struct TrainerBookingFilter {
    std::optional<QDate> vouFrom, vouTo;       // 预订日期 on vouDate
    std::optional<QDate> cancelFrom, cancelTo; // 取消日期 on QxDate
    std::optional<QDate> coveringDay;          // 预订区间: bookings whose dates cover the day
    int memberType = 0;                        // 1 储值卡, 2 计次卡, 3 时段卡; 0 all
    QString cardCode;
    QString memberName; // the member's name begins with it
    QString createUser, cardTypeCode;
    QString secCode; // the trainer's department
    QString pnl;
};

// The list "私教预订": every column of SY_PrivateTeachOrder (alias a) with the member kind's
// name, member, card type, trainer, department and shift names, filtered by `filter` (values
// into `binds`, never into the text), newest booking number first.
QString trainerBookingListSql(const TrainerBookingFilter& filter, QVariantMap& binds);

} // namespace vadu::orderdesk
