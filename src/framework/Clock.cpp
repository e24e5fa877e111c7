#include "framework/Clock.h"

#include "db/ServerTime.h"
#include "framework/LocalTime.h"

namespace vadu {

namespace {

// The local zone's offset from UTC over a span of instants [from, until), in milliseconds
// since 1970 UTC; each thread keeps its own.
struct KeptOffset {
    qint64 from = 0;
    qint64 until = 0;
    int seconds = 0;
};

thread_local KeptOffset t_offset;

// How long an offset read from the zone is kept: a change of the machine's zone is seen
// within this time, as a change of daylight time is seen at once.
constexpr qint64 kOffsetKeptMs = 1000;

int zoneOffsetAt(qint64 msecs) {
    if (msecs >= t_offset.from && msecs < t_offset.until)
        return t_offset.seconds;
    const int seconds = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).offsetFromUtc();
    const qint64 until = msecs + kOffsetKeptMs;
    // Kept only when the offset is the same at the end of the span: a span across a change of
    // daylight time is asked again at every call until the change is past.
    if (QDateTime::fromMSecsSinceEpoch(until - 1, Qt::LocalTime).offsetFromUtc() == seconds)
        t_offset = {msecs, until, seconds};
    else
        t_offset = {};
    return seconds;
}

} // namespace

QDateTime localTimeAt(qint64 msecsSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC,
                                          zoneOffsetAt(msecsSinceEpoch));
}

QDateTime Clock::fixed_;
qint64 Clock::offsetMs_ = 0;

QDateTime Clock::now() {
    if (fixed_.isValid())
        return fixed_;
    return localTimeAt(QDateTime::currentMSecsSinceEpoch() + offsetMs_);
}

QDateTime Clock::serverNow() {
    if (fixed_.isValid())
        return fixed_;
    return db::serverTimestamp();
}

void Clock::sync(const QDateTime& serverTime) {
    if (fixed_.isValid() || !serverTime.isValid())
        return;
    offsetMs_ = QDateTime::currentDateTime().msecsTo(serverTime);
}

qint64 Clock::offsetMs() {
    return offsetMs_;
}

void Clock::setFixed(const QDateTime& fixed) {
    fixed_ = fixed;
    offsetMs_ = 0;
}

void SyncLocalClock(const QDateTime& serverTime) {
    Clock::sync(serverTime);
}

} // namespace vadu
