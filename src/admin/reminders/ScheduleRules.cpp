/*
 * Shared schedule helpers: the six repeat-type names in a fixed order, the conversion of typed
 * time text to its stored stamp, and the refusal text for input that is no time.
 */
#include "admin/reminders/ScheduleRules.h"

#include "framework/routines/TypedDate.h"
#include "shell/reminders/ReminderRules.h"

namespace vadu::admin {

const QStringList& repeatTypes() {
    static const QStringList list = {QStringLiteral("永不"), QStringLiteral("每天"),
                                     QStringLiteral("每周"), QStringLiteral("每两周"),
                                     QStringLiteral("每月"), QStringLiteral("每年")};
    return list;
}

std::optional<QString> storedScheduleTime(const QString& typed) {
    const std::optional<QDateTime> at = framework::readTypedDateTime(typed);
    if (!at)
        return std::nullopt;
    // Text that readTypedDateTime cannot read gives nullopt; otherwise shell::reminderStamp gives
    // the stored form.
    return shell::reminderStamp(*at);
}

QString invalidScheduleTimeText() {
    return QStringLiteral("无效的时间格式,请重新输入");
}

} // namespace vadu::admin
