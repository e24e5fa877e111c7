#include "admin/reminders/ScheduleRules.h"

#include "shell/reminders/ReminderRules.h"

namespace vadu::admin {

const QStringList& repeatTypes() {
    static const QStringList list = {QStringLiteral("永不"), QStringLiteral("每天"),
                                     QStringLiteral("每周"), QStringLiteral("每两周"),
                                     QStringLiteral("每月"), QStringLiteral("每年")};
    return list;
}

bool isValidScheduleTime(const QString& text) {
    return text.size() == 16 && shell::parseReminderStamp(text).isValid();
}

QString invalidScheduleTimeText() {
    return QStringLiteral("无效的时间格式,请重新输入");
}

} // namespace vadu::admin
