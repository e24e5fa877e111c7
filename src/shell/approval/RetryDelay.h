#pragma once

#include <chrono>
#include <functional>

namespace vadu::shell {

// The wait imposed after wrong passwords where a password is guessed on the spot (supervisor
// approval, lock screen): 1 s after the first failure, doubling with each further one (2 s,
// 4 s ...) up to kLongest. A success clears it, and so does a quiet time of kMemory without a
// failure. The clock is injected, so tests move time instead of waiting.
class RetryDelay {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static constexpr std::chrono::milliseconds kFirst{1000};
    static constexpr std::chrono::milliseconds kLongest{30000};
    static constexpr std::chrono::minutes kMemory{15};

    explicit RetryDelay(Now now = {});

    // Records a failed try; returns the wait before the next one.
    std::chrono::milliseconds fail();
    // A successful try clears the failures.
    void succeed();
    // What is left of the wait; zero when a try may be made now.
    std::chrono::milliseconds remaining() const;
    // The failures counted since the last success (or quiet time).
    int failures() const;

    // Tests: another clock (an empty one is the steady clock), and a fresh start.
    void setNow(Now now);
    void reset();

private:
    Clock::time_point now() const;

    Now now_;
    int failures_ = 0;
    Clock::time_point lastFailure_{};
    Clock::time_point allowedFrom_{};
};

// This desk's delays, one for approvals and one for the lock screen. They outlive the
// dialogs, so closing and opening a dialog again does not start the count afresh.
RetryDelay& approvalRetryDelay();
RetryDelay& unlockRetryDelay();

} // namespace vadu::shell
