#pragma once

#include "admin/tools/BoundQuery.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace vadu::admin {

// The filters of the reminder list. Each optional filter counts only when set; `handled` is
// 0 全部, 1 已处理, 2 未处理; an empty repeat type is 全部.
struct ReminderLogFilter {
    std::optional<QDate> dateFrom;
    std::optional<QDate> dateTo;
    std::optional<QTime> timeFrom;
    std::optional<QTime> timeTo;
    QString cardCode; // only while the member tab is shown
    QString itemNo;
    int handled = 0;
    QString repeatType;
};

// The statement of one list ('1' everyone, '2' members): the reminders with the item's name
// and note and the member's name, newest first.
BoundQuery reminderLogQuery(const ReminderLogFilter& filter, const QString& typeId);

// 删除 of the reminder list: deletes one reminder of its kind. Throws db::DbError.
void deleteReminder(const QString& typeId, int orderId);

} // namespace vadu::admin
