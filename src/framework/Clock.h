#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace vadu {

// The program's "now". The workstation clock is never set: SyncLocalClock keeps the offset
// between the database server's time and the workstation's, and now() applies it, so
// document dates and times follow the server clock. Tests fix the time with FixedClock.
class Clock {
public:
    // The workstation's time corrected by the last synchronisation.
    static QDateTime now();
    static QDate today() { return now().date(); }

    // The database server's current local time read on the shared connection (invalid when
    // the query returns no row); read once per transaction (db::serverTimestamp). Throws
    // db::DbError on a database failure.
    static QDateTime serverNow();

    // Remembers the offset from the workstation clock to `serverTime`.
    static void sync(const QDateTime& serverTime);
    static qint64 offsetMs();

    // For tests: both the server's and the workstation's time read as `fixed` (an invalid
    // value restores the real clocks and clears the offset).
    static void setFixed(const QDateTime& fixed);

private:
    static QDateTime fixed_;
    static qint64 offsetMs_;
};

// Keeps the server time's offset; the workstation's clock itself is left alone.
void SyncLocalClock(const QDateTime& serverTime);

// Test helper: a fixed time for the life of the object.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& time) { Clock::setFixed(time); }
    ~FixedClock() { Clock::setFixed({}); }
    void set(const QDateTime& time) { Clock::setFixed(time); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace vadu
