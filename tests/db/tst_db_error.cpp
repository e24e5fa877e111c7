/*
 * Table-driven checks of DbError::fromSql. Each row builds a QSqlError from a driver code, a text
 * and an error type, and names the single kind it expects. Every predicate is compared against
 * that kind: retryable covers deadlock, serialization and busy; lock timeout covers busy and the
 * PostgreSQL lock-wait limit. The message is then checked against the form that kind calls for.
 */
#include "db/DbError.h"

#include <QSqlError>
#include <QtTest>

using namespace vadu::db;

// How driver errors are told apart: the runner re-runs deadlocks, serialization failures and
// a busy SQLite database; a lost connection and a lock wait that ran out get plain texts.
class TstDbError : public QObject {
    Q_OBJECT

private slots:
    void classification_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        // Nearly every row uses the statement type, so the kind must come from the code or the
        // text. Only one row depends on ConnectionError.
        const int statement = int(QSqlError::StatementError);
        // clang-format off
        QTest::newRow("pg deadlock") << "40P01" << "deadlock detected" << statement << "deadlock";
        QTest::newRow("pg serialization") << "40001" << "could not serialize access" << statement << "serialization";
        QTest::newRow("sqlite busy") << "5" << "database is locked" << statement << "busy";
        // Extended code 517 and table-locked code 6 must be treated as busy, just like the basic
        // code 5.
        QTest::newRow("sqlite busy, extended") << "517" << "database is locked" << statement << "busy";
        QTest::newRow("sqlite table locked") << "6" << "database table is locked" << statement << "busy";
        QTest::newRow("pg lock wait limit") << "55P03" << "canceling statement due to lock timeout" << statement << "lock";
        QTest::newRow("pg admin shutdown") << "57P01" << "terminating connection due to administrator command" << statement << "lost";
        QTest::newRow("pg connection failure") << "08006" << "" << statement << "lost";
        // With no code at all, a lost connection must be recognised from the driver text alone.
        QTest::newRow("pg closed, no code") << "" << "server closed the connection unexpectedly" << statement << "lost";
        QTest::newRow("pg no connection") << "" << "no connection to the server\nQPSQL: Unable to create query" << statement << "lost";
        QTest::newRow("connection error type") << "" << "could not connect" << int(QSqlError::ConnectionError) << "lost";
        QTest::newRow("pg key") << "23505" << "duplicate key value" << statement << "key";
        QTest::newRow("sqlite key") << "2067" << "UNIQUE constraint failed: T.Id" << statement << "key";
        QTest::newRow("pg bad byte, not a busy code") << "22021" << "invalid byte sequence" << statement << "other";
        QTest::newRow("pg syntax") << "42601" << "syntax error" << statement << "other";
        QTest::newRow("no text") << "XX000" << "" << statement << "other";
        QTest::newRow("sqlite syntax") << "1" << "near \"x\": syntax error" << statement << "other";
        QTest::newRow("pg null column") << "23502" << "null value in column \"hint_id\" violates not-null constraint" << statement << "other";
        QTest::newRow("no code, driver text") << "" << "QPSQL: Unable to fetch row" << statement << "other";
        // A failure with neither a code nor a text is counted as a lost connection.
        QTest::newRow("killed after begin") << "" << "" << statement << "lost";
        // clang-format on
    }
    void classification() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, kind);
        const DbError e =
            DbError::fromSql(QSqlError(QString(), text, QSqlError::ErrorType(type), code));
        QCOMPARE(e.isDeadlock(), kind == "deadlock");
        QCOMPARE(e.isSerialization(), kind == "serialization");
        QCOMPARE(e.isBusy(), kind == "busy");
        QCOMPARE(e.isRetryable(), kind == "deadlock" || kind == "serialization" || kind == "busy");
        QCOMPARE(e.isLockTimeout(), kind == "busy" || kind == "lock");
        QCOMPARE(e.isConnectionLost(), kind == "lost");
        QCOMPARE(e.isKeyViolation(), kind == "key");
        QVERIFY(!e.message().isEmpty());
        // Lost, busy and lock errors get fixed texts whatever the driver said. Otherwise the code
        // and the text are combined. For example, "pg syntax" gives "数据库操作失败(错误代码42601)!\nsyntax
        // error"; with no code only the text follows the sentence, and with no text only the code
        // appears.
        if (kind == "lost")
            QCOMPARE(e.message(), DbError::kConnectionLostText);
        else if (kind == "busy" || kind == "lock")
            QCOMPARE(e.message(), DbError::kLockTimeoutText);
        else if (code.isEmpty())
            QCOMPARE(e.message(), QStringLiteral("数据库操作失败!\n") + text);
        else if (text.isEmpty())
            QCOMPARE(e.message(), QStringLiteral("数据库操作失败(错误代码%1)!").arg(code));
        else // the program's sentence first, the database's text after it
            QCOMPARE(e.message(),
                     QStringLiteral("数据库操作失败(错误代码%1)!\n%2").arg(code, text));
    }
};

QTEST_GUILESS_MAIN(TstDbError)
#include "tst_db_error.moc"
