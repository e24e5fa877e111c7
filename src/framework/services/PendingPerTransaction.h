#pragma once

#include "db/Transaction.h"
#include "db/TransactionState.h"

#include <utility>

namespace vadu {

// Running totals gathered during one transaction and written once, right before it commits
// (db::Transaction::beforeCommit). What a transaction that rolled back had gathered is dropped
// when the next one adds its first.
template <class Map> class PendingPerTransaction {
public:
    // `write` takes the totals (take()) and writes them.
    explicit PendingPerTransaction(void (*write)()) : write_(write) {}

    // Calls `add` with the totals of the open transaction. The first addition of a
    // transaction registers the write; outside a transaction it runs at once, after `add`.
    template <class Add> void add(Add&& add) {
        const quint64 transaction = db::TransactionState::serial();
        if (transaction_ != transaction || db::TransactionState::depth() == 0) {
            map_.clear();
            transaction_ = transaction;
        }
        const bool first = map_.empty();
        add(map_);
        if (first)
            db::Transaction::beforeCommit(write_);
    }

    // Hands the gathered totals to the writer and starts afresh.
    Map take() {
        Map taken;
        std::swap(taken, map_);
        return taken;
    }

private:
    void (*write_)();
    quint64 transaction_ = 0;
    Map map_;
};

} // namespace vadu
