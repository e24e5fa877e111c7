#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::reports {

// The user and resource filters of the visit and member checkout lists: exact codes, empty
// ones take no part.
struct ResourceCodes {
    QString createUser;
    QString wristbandType;
    QString wristband;
    QString lockerType;
    QString locker;
    QString venueType;
    QString venue;
};

// The filters of the member visit list (会员抵店明细). Empty texts, absent dates and member kind
// 0 (全部) take no part; codes are matched exactly after trimming, the name as a prefix.
struct VisitFilter {
    std::optional<QDate> begin; // whole days of the visit's date
    std::optional<QDate> end;
    int memberKind = 0; // 1 储值卡, 2 计次卡, 3 时段卡
    QString cardCode;
    QString memberName; // as recorded on the visit
    QString cardType;   // as recorded on the visit
    ResourceCodes resources;
};

struct ReportStatement {
    QString sql;
    QVariantMap binds;
};

// The member visits: bills that carry a member card and were not cancelled, with the
// wristband, locker and venue they used, the latest entry first.
ReportStatement memberVisitStatement(const VisitFilter& filter);

} // namespace vadu::reports
