/*
 * Opens a second PostgreSQL session on the fixture's database and starts one transaction in it on
 * construction. run() adds locking statements to that transaction, and waitForWaiter() polls the
 * server's activity view until some other session blocks on a lock. release() or commit() then
 * ends the transaction, and the destructor rolls back whatever is still open before dropping the
 * connection. run() only does useful work after ok_ came out true.
 */
#include "support/HeldRows.h"

#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtGlobal>

namespace vadu::test {

HeldRows::HeldRows(const TestDatabase& fixture)
    : connection_(QStringLiteral("held-rows-%1").arg(quintptr(this))) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
    const QString server = fixture.server();
    db.setHostName(server.section(QLatin1Char(':'), 0, 0));
    db.setPort(server.section(QLatin1Char(':'), 1).toInt());
    db.setDatabaseName(fixture.databaseName());
    db.setUserName(fixture.user());
    db.setPassword(fixture.password());
    ok_ = db.open() && db.transaction();
    if (!ok_)
        qWarning("held rows: %s", qPrintable(db.lastError().text()));
}

HeldRows::~HeldRows() {
    {
        // Fetched without opening, so a connection that never opened is not reopened here. The
        // handle is scoped so that it is gone before removeDatabase().
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen())
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool HeldRows::run(const QString& sql, const QVariantMap& binds) {
    QSqlQuery q(QSqlDatabase::database(connection_));
    q.prepare(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) {
        qWarning("held rows: %s", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

bool HeldRows::waitForWaiter(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QSqlQuery q(QSqlDatabase::database(connection_));
    while (!deadline.hasExpired()) {
        // The activity view is read once per transaction unless its snapshot is dropped.
        q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                  "current_database() AND pid <> pg_backend_pid() AND "
                                  "wait_event_type = 'Lock'")) &&
            q.next() && q.value(0).toInt() > 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

void HeldRows::release() {
    QSqlDatabase::database(connection_).rollback();
}

bool HeldRows::commit() {
    return QSqlDatabase::database(connection_).commit();
}

} // namespace vadu::test
