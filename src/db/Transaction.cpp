#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TransactionState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vadu::db {

int TransactionState::depth_ = 0;
bool TransactionState::rollbackOnly_ = false;

int TransactionState::depth() {
    return depth_;
}

void TransactionState::reset() {
    depth_ = 0;
    rollbackOnly_ = false;
}

namespace {

void run(const QString& sql) {
    QSqlQuery q(Database::connection());
    if (!q.exec(sql))
        throw DbError::fromSql(q.lastError());
}

} // namespace

Transaction::Transaction() {
    if (TransactionState::depth_ == 0) {
        run(Database::dialect().beginTransaction());
        outermost_ = true;
        TransactionState::rollbackOnly_ = false;
    }
    ++TransactionState::depth_;
}

Transaction::~Transaction() {
    if (done_)
        return;
    --TransactionState::depth_;
    if (outermost_) {
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("ROLLBACK"));
        TransactionState::rollbackOnly_ = false;
    } else {
        TransactionState::rollbackOnly_ = true;
    }
}

void Transaction::commit() {
    if (done_)
        return;
    done_ = true;
    --TransactionState::depth_;
    if (!outermost_)
        return;
    if (TransactionState::rollbackOnly_) {
        TransactionState::rollbackOnly_ = false;
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("事务中有操作失败，已全部撤销"));
    }
    QSqlQuery q(Database::connection());
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QString message = q.lastError().text();
        QSqlQuery rb(Database::connection());
        rb.exec(QStringLiteral("ROLLBACK"));
        throw DbError(message);
    }
}

} // namespace vadu::db
