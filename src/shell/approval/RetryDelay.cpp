/*
 * Turns failed password tries into a growing wait. fail() forgets a count older than kMemory,
 * increments it and stores the instant from which the next try is allowed, and remaining()
 * compares that instant with the clock. Time always comes from now(), which is the injected
 * function or else the steady clock.
 */
#include "shell/approval/RetryDelay.h"

#include <algorithm>

namespace vadu::shell {

using std::chrono::milliseconds;

RetryDelay::RetryDelay(Now now) : now_(std::move(now)) {}

RetryDelay::Clock::time_point RetryDelay::now() const {
    return now_ ? now_() : Clock::now();
}

milliseconds RetryDelay::fail() {
    const Clock::time_point t = now();
    if (failures_ > 0 && t - lastFailure_ > kMemory)
        failures_ = 0;
    ++failures_;
    lastFailure_ = t;
    // 1 s, 2 s, 4 s ... without overflowing however many failures there were.
    milliseconds wait = kFirst;
    // After five failures the waits are 1, 2, 4, 8 and 16 s; the sixth gives 32 s, which the min
    // below clips to 30 s.
    for (int i = 1; i < failures_ && wait < kLongest; ++i)
        wait *= 2;
    wait = std::min(wait, kLongest);
    allowedFrom_ = t + wait;
    return wait;
}

void RetryDelay::succeed() {
    reset();
}

milliseconds RetryDelay::remaining() const {
    const Clock::time_point t = now();
    if (t >= allowedFrom_)
        return milliseconds(0);
    return std::chrono::ceil<milliseconds>(allowedFrom_ - t);
}

int RetryDelay::failures() const {
    if (failures_ > 0 && now() - lastFailure_ > kMemory)
        return 0;
    return failures_;
}

void RetryDelay::setNow(Now now) {
    now_ = std::move(now);
}

void RetryDelay::reset() {
    failures_ = 0;
    lastFailure_ = {};
    allowedFrom_ = {};
}

RetryDelay& approvalRetryDelay() {
    static RetryDelay delay;
    return delay;
}

RetryDelay& unlockRetryDelay() {
    static RetryDelay delay;
    return delay;
}

} // namespace vadu::shell
