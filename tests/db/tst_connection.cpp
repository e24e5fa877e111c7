#include "db/Database.h"
#include "db/DbError.h"
#include "db/Session.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/procedures/BillNo.h"
#include "support/DbFailure.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTimeZone>
#include <QtTest>

using namespace vadu;
using namespace vadu::db;

namespace {

const char* kProbe = "probe";

// A second connection to the fixture's database, for what another workstation or the
// database administrator does meanwhile.
QSqlDatabase probe() {
    QString error;
    if (!QSqlDatabase::contains(QLatin1String(kProbe)) &&
        !Database::openAnother(QLatin1String(kProbe), &error))
        qFatal("probe: %s", qPrintable(error));
    return QSqlDatabase::database(QLatin1String(kProbe));
}

void closeProbe() {
    { QSqlDatabase::database(QLatin1String(kProbe), false).close(); }
    QSqlDatabase::removeDatabase(QLatin1String(kProbe));
}

QVariant probeScalar(const QString& sql) {
    QSqlQuery q(probe());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// Ends the shared connection's server session, as a server restart does.
void cutSharedConnection() {
    const int pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    QVERIFY(probeScalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)).toBool());
    QTest::qWait(200); // the server closes the socket
}

// A plain connection without the program's session, to `database` of the fixture's server.
QSqlDatabase rawConnection(const test::TestDatabase& fixture, const QString& database) {
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("raw"));
    const QString server = fixture.server();
    raw.setHostName(server.section(QLatin1Char(':'), 0, 0));
    raw.setPort(server.section(QLatin1Char(':'), 1).toInt());
    raw.setDatabaseName(database);
    raw.setUserName(fixture.user());
    raw.setPassword(fixture.password());
    raw.open();
    return raw;
}

void closeRaw() {
    { QSqlDatabase::database(QStringLiteral("raw"), false).close(); }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// The DbError that `fn` throws (an empty one when it completes).
DbError failureOf(const std::function<void()>& fn) {
    return test::dbFailure(fn).value_or(DbError(QString()));
}

} // namespace

class TstConnection : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        closeProbe();
        closeRaw();
    }

    // Every connection gets the program's session: lock wait limit, the idle-in-transaction
    // limit, keepalives and no JIT compilation on PostgreSQL, a durable journal on SQLite.
    void sessionSettings() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite) {
            QCOMPARE(scalar("PRAGMA synchronous").toInt(), 2); // FULL
            QCOMPARE(scalar("PRAGMA journal_mode").toString(), QString("wal"));
            QCOMPARE(scalar("PRAGMA busy_timeout").toInt(), session::kLockWaitMs);
            return;
        }
        const struct {
            const char* setting;
            const char* value;
        } cases[] = {
            {"lock_timeout", "5s"},
            {"idle_in_transaction_session_timeout", "30s"},
            {"tcp_keepalives_idle", "30"},
            {"tcp_keepalives_interval", "10"},
            {"tcp_keepalives_count", "3"},
            {"tcp_user_timeout", "30000"},
            {"client_min_messages", "warning"},
            {"jit", "off"},
        };
        for (const auto& c : cases)
            QCOMPARE(scalar(QStringLiteral("SHOW %1").arg(c.setting)).toString(),
                     QString::fromLatin1(c.value));
        // The number connection has the same session.
        QCOMPARE(
            QSqlQuery(QStringLiteral("SHOW lock_timeout"), Database::numberConnection()).next(),
            true);
    }

    // A new SQLite database file is readable by its owner only, its journal too.
    void newSqliteFileIsOwnerOnly() {
        test::TestDatabase fixture;
        const QString path = fixture.programFolder() + QStringLiteral("/fresh.db");
        QString error;
        QVERIFY2(Database::open({QString(), path, QString(), QString()}, &error),
                 qPrintable(error));
        execute(QStringLiteral("CREATE TABLE T (Id INTEGER)"));
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        for (const QString& file : {path, path + QStringLiteral("-wal")}) {
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            QCOMPARE(QFileInfo(file).permissions() & others, QFile::Permissions());
        }
    }

    // The server's clock reads as this workstation's wall time even when the server (here:
    // the database's default) runs in another zone.
    void serverClockInTheWorkstationZone() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("SQLite reads the workstation's own clock");
        const QString far =
            QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTime()) == 14 * 3600
                ? QStringLiteral("Etc/GMT+12")
                : QStringLiteral("Pacific/Kiritimati"); // UTC+14
        QSqlQuery alter(probe());
        QVERIFY(alter.exec(QStringLiteral("ALTER DATABASE %1 SET timezone = '%2'")
                               .arg(fixture.databaseName(), far)));
        closeProbe();
        {
            // A session that sets nothing gets the database's zone.
            QSqlQuery q(rawConnection(fixture, fixture.databaseName()));
            QVERIFY(q.exec(QStringLiteral("SHOW timezone")) && q.next());
            QCOMPARE(q.value(0).toString(), far);
        }
        closeRaw();
        QString error;
        QVERIFY2(Database::open(
                     {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()},
                     &error),
                 qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SHOW timezone")).toString(), session::workstationZone());
        const QDateTime server = readDateTime(
            scalar(QStringLiteral("SELECT ") + Database::dialect().currentTimestamp()));
        QVERIFY2(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60,
                 qPrintable(server.toString(Qt::ISODate)));
    }

    // A connection that the server ended is reopened before the next statement and the next
    // BEGIN; the prepared statements are prepared again on the new connection.
    void lostConnectionIsReopened() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("an embedded database has no connection to lose");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Sys_bill WHERE bill_no <> :x");
        const int bills = scalar(count, {{"x", "?"}}).toInt();
        for (int round = 0; round < 2; ++round) {
            const quint64 before = Database::generation();
            cutSharedConnection();
            if (round == 0) {
                QCOMPARE(scalar(count, {{"x", "?"}}).toInt(), bills); // a statement
            } else {
                Transaction tx; // a BEGIN
                execute(QStringLiteral("UPDATE Sys_bill SET bill_nm = bill_nm WHERE bill_no = :c"),
                        {{"c", "XF"}});
                tx.commit();
            }
            QCOMPARE(Database::generation(), before + 1);
        }
        // The number connection recovers the same way.
        Pro_Sys_GetBillNo(QStringLiteral("XF"), QDate::currentDate());
        QSqlQuery pid(Database::numberConnection());
        QVERIFY(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        QVERIFY(
            probeScalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toInt()))
                .toBool());
        QTest::qWait(200);
        QVERIFY(!Pro_Sys_GetBillNo(QStringLiteral("XF"), QDate::currentDate()).isEmpty());
    }

    // A transaction that the loss cut off fails with the plain text and is never finished on
    // a new connection: nothing of it is stored.
    void cutTransactionIsReportedAsFailed() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("an embedded database has no connection to lose");
        execute(QStringLiteral("CREATE TABLE Cut (Id INTEGER)"));
        const DbError inside = failureOf([] {
            Transaction tx;
            execute(QStringLiteral("INSERT INTO Cut (Id) VALUES (:i)"), {{"i", 1}});
            cutSharedConnection();
            execute(QStringLiteral("INSERT INTO Cut (Id) VALUES (:i)"), {{"i", 2}});
            tx.commit();
        });
        QVERIFY(inside.isConnectionLost());
        QCOMPARE(inside.message(), DbError::kConnectionLostText);

        // Cut just before the commit: the commit fails, it does not run on a new connection.
        const DbError atCommit = failureOf([] {
            Transaction tx;
            execute(QStringLiteral("INSERT INTO Cut (Id) VALUES (:i)"), {{"i", 3}});
            cutSharedConnection();
            tx.commit();
        });
        QVERIFY(atCommit.isConnectionLost());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Cut")).toInt(), 0);
    }

    // When the server cannot be reached again, the statement fails with the plain text (never
    // an empty one), and the next statement after the server is back works.
    void unreachableServerGivesThePlainText() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("an embedded database has no connection to lose");
        probe(); // connected before the database refuses new connections
        QSqlQuery block(rawConnection(fixture, QStringLiteral("postgres")));
        QVERIFY(block.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false")
                               .arg(fixture.databaseName())));
        cutSharedConnection();
        for (int i = 0; i < 2; ++i) {
            const DbError e = failureOf([] { scalar(QStringLiteral("SELECT 1")); });
            QVERIFY(e.isConnectionLost());
            QCOMPARE(e.message(), DbError::kConnectionLostText);
        }
        QVERIFY(block.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true")
                               .arg(fixture.databaseName())));
        QCOMPARE(scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TstConnection)
#include "tst_connection.moc"
