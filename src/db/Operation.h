#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace vadu::db {

// Running an operation
// --------------------
// An operation (an admission, a checkout, a recharge...) is one re-runnable function of its
// inputs: it reads what it relies on and writes everything inside one transaction, and keeps
// no state outside it until it returns. runOperation runs it in one Transaction on the shared
// connection and commits. When the database ends the transaction with a deadlock (40P01) or a
// serialization failure (40001), or SQLite stays busy, the whole function runs again from the
// start, at most three more times (and no more once ten seconds have passed); then, and for
// every other failure, DbError reaches the caller, who shows it. Inside a transaction that is
// already open the function simply joins it: re-running is the outermost operation's business.
//
//     const QString bill = db::runOperation([&] { return admit(input); });
//
// Lock order
// ----------
// Inside a transaction rows are locked (by UPDATE or SELECT ... FOR UPDATE) in one order, so
// two operations never wait for each other in a circle:
//   1. members and cards (HY_Member, by CardCode),
//   2. bills (SY_OpenOrder and the checkout heads, by bill number),
//   3. resources: wristbands, lockers, venues (each kind by its code),
//   4. stock rows (by store, store space, item).
// Within one kind, rows are locked in ascending key order. Document numbers take no lock in the
// business transaction on PostgreSQL (they are drawn on a connection of their own); on SQLite
// the first write of a transaction holds the whole database anyway.
//
// A lock wait ends after a few seconds (db/Session.h) with DbError::kLockTimeoutText; that is
// not re-run: another workstation holds the row, and the operator decides when to try again.

namespace detail {
// Runs `attempt` as described above; `attempt` runs the operation once inside the open
// transaction.
void runInTransaction(const std::function<void()>& attempt);
} // namespace detail

// The number of times runOperation re-runs an operation after the first run at most.
constexpr int kOperationReruns = 3;

template <class Fn> auto runOperation(Fn&& fn) -> std::invoke_result_t<Fn&> {
    using Result = std::invoke_result_t<Fn&>;
    if constexpr (std::is_void_v<Result>) {
        detail::runInTransaction([&] { fn(); });
    } else {
        std::optional<Result> result;
        detail::runInTransaction([&] { result.emplace(fn()); });
        return std::move(*result);
    }
}

} // namespace vadu::db
