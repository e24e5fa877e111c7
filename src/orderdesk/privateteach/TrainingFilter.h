#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vadu::orderdesk {

// The query panel of the private-training lists (purchases and consumptions): each filter
// counts only when set (text filters when not empty after trimming).
struct TrainingFilter {
    std::optional<QDate> createdFrom, createdTo; // 登记日期 on CreateDateTime
    std::optional<QDate> vouFrom, vouTo;         // 购买日期 / 消费日期 on vouDate
    std::optional<QDate> auditFrom, auditTo;     // 审核日期 on shdate (purchases only)
    int memberType = 0;                          // 1 储值卡, 2 计次卡, 3 时段卡; 0 all
    QString createUser, auditUser, cardCode, pnl;
    // Remaining hours NumberTotal − UseNumber (purchases only); a negative bound is off.
    std::optional<double> remainingFrom, remainingTo;
};

// The conditions of the filter on the list's table aliased "a", each starting with " AND ",
// its values put into `binds` (never into the text). Date ranges cover whole days.
QString trainingConditions(const TrainingFilter& filter, QVariantMap& binds);

} // namespace vadu::orderdesk
