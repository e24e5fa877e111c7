/*
 * Nested Transaction guards share one static state, TransactionState. Only the outermost guard
 * sends BEGIN, COMMIT or ROLLBACK; an inner guard only counts depth, and one left without commit
 * sets `rollbackOnly_`. The connection generation is recorded at BEGIN, so a reopened connection
 * is detected before COMMIT or ROLLBACK is sent to it. Actions queued by beforeCommit run inside
 * the transaction just before COMMIT and are dropped on rollback.
 */
#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RestoreGate.h"
#include "db/TransactionState.h"

#include <QSqlError>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace vadu::db {

int TransactionState::depth_ = 0;
bool TransactionState::rollbackOnly_ = false;
quint64 TransactionState::generation_ = 0;
quint64 TransactionState::serial_ = 0;

int TransactionState::depth() {
    return depth_;
}

// Clears the depth and the rollback flag only. The generation and serial are kept, so the serial
// still tells transactions apart after a reset.
void TransactionState::reset() {
    depth_ = 0;
    rollbackOnly_ = false;
}

namespace {

// The actions waiting for the commit of the open transaction.
std::vector<std::function<void()>>& commitActions() {
    static std::vector<std::function<void()>> actions;
    return actions;
}

void run(const QString& sql) {
    QSqlQuery q(Database::connection());
    // A lost connection is marked broken before rethrowing, so that rollback() and the next
    // Transaction see it.
    if (!q.exec(sql)) {
        const DbError error = DbError::fromSql(q.lastError());
        if (error.isConnectionLost())
            Database::markBroken();
        throw error;
    }
}

// Whether the transaction still runs on the connection it began on.
bool sameConnection() {
    return Database::isOpen() && Database::generation() == TransactionState::generation();
}

void rollback() {
    // After a reopen or a break there is no transaction left to end on this connection, so no
    // ROLLBACK is sent.
    if (!sameConnection() || Database::isBroken())
        return; // the server ended the transaction with the connection
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("ROLLBACK"));
}

} // namespace

Transaction::Transaction(Isolation isolation) {
    if (TransactionState::depth_ == 0) {
        // A connection that broke since the last statement is reopened before BEGIN.
        Database::ensureConnected();
        // Only PostgreSQL gets the explicit isolation level; any other engine begins with its
        // dialect's ordinary statement.
        const bool repeatable =
            isolation == Isolation::RepeatableRead && Database::engine() == Engine::PostgreSQL;
        run(repeatable ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")
                       : Database::dialect().beginTransaction());
        // When the restore gate refuses, the BEGIN just sent is rolled back directly. Because the
        // constructor throws, no destructor runs and the depth was never raised.
        try {
            restore_gate::checkInTransaction();
        } catch (const DbError&) {
            QSqlQuery(Database::connection()).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        // Drops actions left over from an earlier transaction before this one starts counting.
        commitActions().clear();
        TransactionState::generation_ = Database::generation();
        ++TransactionState::serial_;
        outermost_ = true;
        TransactionState::rollbackOnly_ = false;
    }
    ++TransactionState::depth_;
}

Transaction::~Transaction() {
    if (done_)
        return;
    // A guard that commit() already finished has its depth decremented there, not here.
    --TransactionState::depth_;
    if (outermost_) {
        commitActions().clear();
        rollback();
        TransactionState::rollbackOnly_ = false;
    } else {
        // An inner guard abandoned without commit cannot undo only its own part, so the whole
        // transaction is marked to roll back at the outer commit.
        TransactionState::rollbackOnly_ = true;
    }
}

void Transaction::beforeCommit(std::function<void()> action) {
    if (TransactionState::depth_ == 0) {
        action();
        return;
    }
    commitActions().push_back(std::move(action));
}

void Transaction::commit() {
    if (done_)
        return;
    // An index loop is used because an action may append more actions, which would invalidate
    // iterators. The copy keeps the running callable alive if the vector reallocates. If an action
    // throws, `done_` is still false, so the destructor rolls back.
    if (outermost_ && !TransactionState::rollbackOnly_) {
        // Still inside the transaction: an action that fails leaves this guard to roll back.
        // An action may add more.
        for (size_t i = 0; i < commitActions().size(); ++i) {
            auto action = commitActions()[i];
            action();
        }
        commitActions().clear();
    }
    done_ = true;
    // The depth drops before COMMIT is tried, so a failing COMMIT leaves the counter already
    // balanced.
    --TransactionState::depth_;
    if (!outermost_)
        return;
    if (TransactionState::rollbackOnly_) {
        TransactionState::rollbackOnly_ = false;
        commitActions().clear();
        rollback();
        throw DbError(QStringLiteral("事务中有操作失败，已全部撤销"));
    }
    // The BEGIN ran on a connection that has since been replaced, so committing on the new one
    // would commit nothing of this transaction.
    if (!sameConnection())
        throw DbError::connectionLost(QStringLiteral("the transaction's connection was reopened"));
    QSqlQuery q(Database::connection());
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const DbError error = DbError::fromSql(q.lastError());
        if (error.isConnectionLost())
            Database::markBroken();
        // After a failed COMMIT, ROLLBACK is still sent so that a connection that stays open is
        // not left inside a transaction; the COMMIT error is what gets thrown.
        QSqlQuery rb(Database::connection());
        rb.exec(QStringLiteral("ROLLBACK"));
        throw error;
    }
}

} // namespace vadu::db
