#include "framework/Clock.h"

#include "db/ServerTime.h"

namespace vadu {

QDateTime Clock::fixed_;
qint64 Clock::offsetMs_ = 0;

QDateTime Clock::now() {
    if (fixed_.isValid())
        return fixed_;
    return QDateTime::currentDateTime().addMSecs(offsetMs_);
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
