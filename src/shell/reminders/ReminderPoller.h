#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::shell {

// Decides when the main window asks the database for reminders: once in every minute, at the
// first tick of the minute (the timer ticks every second). The minute in which the program
// starts is not polled. While a transaction is open on the shared connection the tick does
// nothing and the next tick tries again, so the generated rows never join (and roll back
// with) another operation's transaction.
class ReminderPoller {
public:
    // Polls when `now` is in a minute not yet polled: returns the number of reminders of that
    // minute (Pro_GetTxCount); nullopt when nothing was polled. A database error is thrown to
    // the caller; that minute then counts as polled.
    std::optional<int> tick(const QDateTime& now);
    // The minute last polled, "yyyy-MM-dd HH:mm".
    const QString& lastStamp() const { return last_; }

private:
    QString last_;
    bool started_ = false;
};

// Interval of the status-bar clock: every second until the first whole minute has been
// shown, then at each following whole minute.
int clockIntervalMs(const QTime& now, bool aligned);

} // namespace vadu::shell
