#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vadu::devices {

// Runs `call` on a thread of its own and waits for it until `deadline`: its result, or none
// when the deadline came first. A call that overruns is not stopped (a driver call cannot be
// interrupted); it finishes on its thread, and `dropped`, when given, then receives the result
// there, to release what the call opened. Both must own everything they use, since they may
// outlive the caller.
template <class R>
std::optional<R> callBefore(std::chrono::steady_clock::time_point deadline, std::function<R()> call,
                            std::function<void(R&)> dropped = {}) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable finished;
        std::optional<R> result;
        bool abandoned = false;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, call = std::move(call), dropped = std::move(dropped)] {
        R result = call();
        std::unique_lock lock(shared->mutex);
        if (shared->abandoned) {
            lock.unlock();
            if (dropped)
                dropped(result);
            return;
        }
        shared->result = std::move(result);
        shared->finished.notify_one();
    }).detach();
    std::unique_lock lock(shared->mutex);
    if (!shared->finished.wait_until(lock, deadline, [&] { return shared->result.has_value(); })) {
        shared->abandoned = true;
        return std::nullopt;
    }
    return std::move(shared->result);
}

} // namespace vadu::devices
