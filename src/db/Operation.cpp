#include "db/Operation.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace vadu::db {

namespace {

constexpr qint64 kRerunWindowMs = 10000;

void runOnce(const std::function<void()>& attempt) {
    Transaction tx;
    attempt();
    tx.commit();
}

} // namespace

void detail::runInTransaction(const std::function<void()>& attempt) {
    if (Database::inTransaction()) {
        runOnce(attempt);
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (int run = 0;; ++run) {
        try {
            runOnce(attempt);
            return;
        } catch (const DbError& e) {
            if (!e.isRetryable() || run >= kOperationReruns || elapsed.elapsed() > kRerunWindowMs)
                throw;
        }
        // The two sides of a deadlock start again at different moments, spread wider on every
        // re-run: the side that won usually commits within a few milliseconds, but may start
        // its next operation on the same rows just as quickly.
        QThread::msleep((25 << run) + QRandomGenerator::global()->bounded(50 << run));
    }
}

} // namespace vadu::db
