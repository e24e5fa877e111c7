#include "shell/reminders/ReminderPoller.h"

#include "db/Database.h"
#include "shell/reminders/Pro_GetTxCount.h"
#include "shell/reminders/ReminderRules.h"

namespace vadu::shell {

std::optional<int> ReminderPoller::tick(const QDateTime& now) {
    const QString stamp = reminderStamp(now);
    if (!started_) {
        started_ = true;
        last_ = stamp;
        return std::nullopt;
    }
    if (stamp == last_ || db::Database::inTransaction())
        return std::nullopt;
    last_ = stamp;
    return Pro_GetTxCount(stamp);
}

int clockIntervalMs(const QTime& now, bool aligned) {
    if (!aligned)
        return 1000;
    // A little past the next whole minute, so the tick reads the new minute.
    const int intoMinute = now.second() * 1000 + now.msec();
    return 60000 - intoMinute + 50;
}

} // namespace vadu::shell
