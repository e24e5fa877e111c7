/*
 * Qt Test cases for the database layer, run against whichever engine the TestDatabase fixture
 * opens, SQLite or PostgreSQL. Most slots open a fresh fixture, create their own tables through
 * execute, and check results through scalar, exists, firstRow or an Sql cursor. Transactions are
 * scoped guards: a guard that leaves scope without commit rolls back, nested guards share one
 * outer transaction, and beforeCommit queues work for the outermost commit. Other cases cover how
 * key violations are classified, binding and reading dates, dialect-built SQL for dates and text
 * matching, a start on an up-to-date database, and a server time cached per transaction.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/LikePattern.h"
#include "db/LocalConfig.h"
#include "db/Schema.h"
#include "db/ServerTime.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QtTest>
#include <optional>

using namespace vadu;
using namespace vadu::db;

class TstDbCore : public QObject {
    Q_OBJECT

private slots:
    // The first scope commits and the second does not, so a count of 1 shows that the guard's
    // destruction undid row 2. The Han name checks that bound text comes back unchanged.
    void transactionCommitsAndRollsBack() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T1 (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"));
        {
            Transaction tx;
            execute(QStringLiteral("INSERT INTO T1 (Id, Name) VALUES (1, :n)"),
                    {{"n", QStringLiteral("甲")}});
            tx.commit();
        }
        {
            Transaction tx;
            execute(QStringLiteral("INSERT INTO T1 (Id, Name) VALUES (2, 'b')"));
            QVERIFY(Database::inTransaction());
        } // no commit: rolled back
        // Leaving the scope must also end the transaction, not just undo its rows, or later
        // statements would run inside it.
        QVERIFY(!Database::inTransaction());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T1")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM T1 WHERE Id = 1")).toString(),
                 QStringLiteral("甲"));
    }

    // Actions added for the commit run inside the transaction, in order, when the outermost
    // guard commits (an inner guard's commit does not run them); a rolled-back transaction
    // forgets them; a failing action rolls the whole transaction back; outside a transaction
    // an action runs at once.
    void actionsRunBeforeTheCommit() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE TA (Id INTEGER PRIMARY KEY, Note VARCHAR(20))"));
        // Each call returns a closure that holds its own id by value, so every queued action
        // inserts its own row whenever it finally runs.
        const auto insert = [](int id) {
            return [id] {
                execute(QStringLiteral("INSERT INTO TA (Id, Note) VALUES (:i, 'x')"), {{"i", id}});
            };
        };
        // Ordering by Id keeps the list comparisons independent of the order rows happen to be
        // stored in.
        const auto ids = [] {
            QList<int> all;
            Sql q(QStringLiteral("SELECT Id FROM TA ORDER BY Id"));
            q.exec();
            while (q.next())
                all << q.value(0).toInt();
            return all;
        };
        {
            Transaction tx;
            Transaction::beforeCommit(insert(2));
            {
                Transaction inner;
                Transaction::beforeCommit(insert(3));
                inner.commit();
                // The table is still empty after the inner commit, so neither queued action has
                // run yet.
                QCOMPARE(ids(), QList<int>{});
            }
            // The second action sees what the first wrote.
            Transaction::beforeCommit(
                [] { execute(QStringLiteral("UPDATE TA SET Note = 'seen' WHERE Id = 2")); });
            tx.commit();
        }
        // Ids 2 and 3 both appear after the outer commit, including the one queued inside the
        // inner guard. The note 'seen' shows the UPDATE ran after the insert of row 2 that it
        // depends on.
        QCOMPARE(ids(), (QList<int>{2, 3}));
        QCOMPARE(scalar(QStringLiteral("SELECT Note FROM TA WHERE Id = 2")).toString(),
                 QStringLiteral("seen"));
        {
            Transaction tx;
            Transaction::beforeCommit(insert(4));
        } // rolled back: the action is forgotten
        {
            Transaction tx;
            execute(QStringLiteral("INSERT INTO TA (Id, Note) VALUES (5, 'x')"));
            // Row 2 already exists from the first block, so this action fails only when the commit
            // runs it.
            Transaction::beforeCommit(insert(2)); // a key violation
            QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        }
        QVERIFY(!Database::inTransaction());
        // Row 5 is missing as well, so the failed action undid the statement executed directly
        // inside that guard too.
        QCOMPARE(ids(), (QList<int>{2, 3}));
        // No guard is open here, so the action runs at once and row 6 is visible straight away.
        Transaction::beforeCommit(insert(6));
        QCOMPARE(ids(), (QList<int>{2, 3, 6}));
    }

    // Duplicates on the primary key and on a unique index must both count as key violations. An
    // error on a missing table is still an error, but not a key violation.
    void keyViolationsAreRecognisedOnBothEngines() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE TK (Id VARCHAR(10) PRIMARY KEY, Code VARCHAR(10))"));
        execute(QStringLiteral("CREATE UNIQUE INDEX TK_Code ON TK (Code)"));
        execute(QStringLiteral("INSERT INTO TK (Id, Code) VALUES ('a', 'x')"));
        // Returns the caught DbError, or nullopt when the statement succeeds, so each check can
        // tell "no error" apart from "the wrong kind of error".
        const auto failure = [](const QString& sql) -> std::optional<DbError> {
            try {
                execute(sql);
            } catch (const DbError& e) {
                return e;
            }
            return std::nullopt;
        };
        const auto pk = failure(QStringLiteral("INSERT INTO TK (Id, Code) VALUES ('a', 'y')"));
        QVERIFY(pk && pk->isKeyViolation());
        const auto unique = failure(QStringLiteral("INSERT INTO TK (Id, Code) VALUES ('b', 'x')"));
        QVERIFY(unique && unique->isKeyViolation());
        const auto other = failure(QStringLiteral("INSERT INTO NoSuchTable (Id) VALUES ('c')"));
        QVERIFY(other && !other->isKeyViolation());
    }

    // Dropping the inner guard without a commit makes the outer commit throw. A count of 0 shows
    // that row 1, written by the outer guard before the inner one opened, was undone too.
    void abandonedInnerGuardRollsBackTheWhole() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T2 (Id INTEGER PRIMARY KEY)"));
        Transaction outer;
        execute(QStringLiteral("INSERT INTO T2 (Id) VALUES (1)"));
        {
            Transaction inner;
            execute(QStringLiteral("INSERT INTO T2 (Id) VALUES (2)"));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T2")).toInt(), 0);
    }

    void failedStatementThrowsWithDatabaseMessage() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T3 (Id INTEGER PRIMARY KEY)"));
        execute(QStringLiteral("INSERT INTO T3 (Id) VALUES (1)"));
        try {
            execute(QStringLiteral("INSERT INTO T3 (Id) VALUES (1)"));
            QFAIL("duplicate key accepted");
        } catch (const DbError& e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    void boundValuesAreNeverSql() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T4 (Name VARCHAR(40))"));
        // The value holds a quote, a statement terminator and a comment marker. Because it is
        // bound, it is stored word for word and T4 still exists for the SELECT.
        const QString evil = QStringLiteral("x'); DROP TABLE T4; --");
        execute(QStringLiteral("INSERT INTO T4 (Name) VALUES (:n)"), {{"n", evil}});
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM T4")).toString(), evil);
    }

    void datesRoundTrip() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T5 (D DATE, TS TIMESTAMP)"));
        const QDateTime ts(QDate(2026, 12, 31), QTime(23, 59, 58));
        execute(QStringLiteral("INSERT INTO T5 (D, TS) VALUES (:d, :t)"),
                {{"d", toDbDate(ts.date())}, {"t", toDbDateTime(ts)}});
        auto row = firstRow(QStringLiteral("SELECT D, TS FROM T5"));
        QVERIFY(row);
        QCOMPARE(readDate(row->value("d")), ts.date());
        QCOMPARE(readDateTime(row->value("ts")), ts);
        // Comparison against bound text works on both engines.
        QVERIFY(exists(QStringLiteral("SELECT 1 FROM T5 WHERE TS >= :t"),
                       {{"t", toDbDateTime(ts.addSecs(-1))}}));
        // A 120-second margin allows for a server clock that differs a little from the test
        // machine's clock.
        const QDateTime now = readDateTime(
            scalar(QStringLiteral("SELECT ") + Database::dialect().currentTimestamp()));
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
    }

    // The dialect's date parts give the same on both engines: the month start, the next
    // month of a month start, MMDD and the year of a stored date.
    void dateArithmeticAgrees_data() {
        // The days cover a leap day, a year end (where the next month falls in the next year), a
        // first of the month, and an early day of a year.
        QTest::addColumn<QDate>("day");
        QTest::newRow("leap day") << QDate(2024, 2, 29);
        QTest::newRow("new year's eve") << QDate(2025, 12, 31);
        QTest::newRow("first of a month") << QDate(2026, 3, 1);
        QTest::newRow("early in a year") << QDate(2026, 1, 9);
    }
    void dateArithmeticAgrees() {
        QFETCH(QDate, day);
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T9 (D DATE)"));
        execute(QStringLiteral("INSERT INTO T9 (D) VALUES (:d)"), {{"d", toDbDate(day)}});
        const Dialect& d = Database::dialect();
        // The month-start expression is passed into nextMonthOf, so the next-month part is tested
        // on a derived expression rather than on a bare column.
        const QString start = d.monthStartOf(QStringLiteral("D"));
        // Worked case for 2024-02-29: s is 2024-02-01, n is 2024-03-01, md is 229, y is 2024.
        // since is 31 + 29 = 60 days after 2023-12-31. until is -40, because :b lies 40 days after
        // D.
        auto row = firstRow(
            QStringLiteral("SELECT %1 AS s, %2 AS n, %3 AS md, %4 AS y, %5 AS since, %6 AS until "
                           "FROM T9")
                .arg(start, d.nextMonthOf(start), d.monthDayNumberOf(QStringLiteral("D")),
                     d.yearOf(QStringLiteral("D")), d.daysAfter(QStringLiteral(":a"), "D"),
                     d.daysAfter(QStringLiteral(":b"), "D")),
            {{"a", toDbDate(QDate(2023, 12, 31))}, {"b", toDbDate(day.addDays(40))}});
        QVERIFY(row);
        const QDate first(day.year(), day.month(), 1);
        QCOMPARE(readDate(row->value("s")), first);
        QCOMPARE(readDate(row->value("n")), first.addMonths(1));
        QCOMPARE(row->value("md").toInt(), day.month() * 100 + day.day());
        QCOMPARE(row->value("y").toInt(), day.year());
        QCOMPARE(row->value("since").toLongLong(), QDate(2023, 12, 31).daysTo(day));
        QCOMPARE(row->value("until").toLongLong(), -40);
    }

    // A prefix condition finds the texts that begin with the value, its '%' and '_' taken as
    // themselves and Latin letters in either case, on either engine; a contains pattern
    // through like() ignores the case the same way.
    void textConditionsMatch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QStringList>("found");
        // clang-format off
        QTest::newRow("wildcards literal") << "O'Ne%_" << false << QStringList{"O'Ne%_", "O'Ne%_il"};
        QTest::newRow("lower finds upper") << "o'ne%_" << false << QStringList{"O'Ne%_", "O'Ne%_il"};
        // Case folding applies to the Latin letters that follow Han characters, so "k" finds both
        // "KA" and "ka".
        QTest::newRow("letters after han") << "健身k" << false << QStringList{"健身KA", "健身ka"};
        QTest::newRow("han only") << "健身" << false << QStringList{"健身KA", "健身ka"};
        QTest::newRow("upper initials") << "JS" << false << QStringList{"js健身"};
        QTest::newRow("contains any case") << "E%_I" << true << QStringList{"O'Ne%_il"};
        QTest::newRow("no match") << "x健" << false << QStringList{};
        // clang-format on
    }
    void textConditionsMatch() {
        QFETCH(QString, text);
        QFETCH(bool, contains);
        QFETCH(QStringList, found);
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T10 (Name VARCHAR(20))"));
        for (const char* name :
             {"O'Ne%_il", "O'Ne%_", "O'Neal", "O'Ne%x", "xO'Ne%_", "健身KA", "健身ka", "js健身"})
            execute(QStringLiteral("INSERT INTO T10 (Name) VALUES (:n)"),
                    {{"n", QString::fromUtf8(name)}});
        // bindCondition returns the SQL text and puts the value into binds under "p", so the
        // prefix reaches the database only as a bound value. The contains branch binds
        // likeContains(text) to ":p" itself.
        QVariantMap binds;
        QString where;
        if (contains) {
            where = Database::dialect().like(QStringLiteral("Name"), QStringLiteral(":p"));
            binds.insert(QStringLiteral("p"), likeContains(text));
        } else {
            where = bindCondition(Database::dialect().startsWith(QStringLiteral("Name"), text),
                                  QStringLiteral("p"), binds);
        }
        Sql q(QStringLiteral("SELECT Name FROM T10 WHERE ") + where);
        q.bind(binds).exec();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        rows.sort();
        QCOMPARE(rows, found);
    }

    // Dates stored as text (SQLite) read as the stored form "yyyy-MM-dd", also at the start of
    // a date-time; anything else is no date.
    void datesReadFromText() {
        // The cases are a plain date, a date-time prefix, year 1, Feb 29 of a non-leap year, a
        // one-digit month, slashes, a leading space, no separators, and empty text.
        const struct {
            const char* text;
            QDate date;
        } cases[] = {{"2014-09-01", QDate(2014, 9, 1)},
                     {"2024-02-29 23:59:59", QDate(2024, 2, 29)},
                     {"0001-01-01", QDate(1, 1, 1)},
                     {"2023-02-29", QDate()},
                     {"2014-9-01", QDate()},
                     {"2014/09/01", QDate()},
                     {" 2014-09-01", QDate()},
                     {"20140901", QDate()},
                     {"", QDate()}};
        for (const auto& c : cases)
            QVERIFY2(readDate(QString::fromLatin1(c.text)) == c.date, c.text);
    }

    // A start on an up-to-date database only reads: another desk in the middle of a long
    // write (holding SQLite's write lock, or PostgreSQL's upgrade lock) does not delay it, and
    // it needs no right to write or create.
    void upToDateStartOnlyReads() {
        test::TestDatabase fixture;
        QVERIFY(insertLocalConfigIfMissing(QStringLiteral("DESK1")));
        QString error;
        // The second named connection plays the other desk, so its locks are really held against
        // the connection the test uses.
        QVERIFY2(Database::openAnother(QStringLiteral("writer"), &error), qPrintable(error));
        {
            QSqlQuery w(QSqlDatabase::database(QStringLiteral("writer")));
            QVERIFY(w.exec(Database::dialect().beginTransaction()));
            // This no-op UPDATE takes a write lock on the version table and holds it until the
            // rollback.
            QVERIFY(w.exec(QStringLiteral("UPDATE Sys_SchemaVersion SET AppliedAt = AppliedAt")));
            if (fixture.engine() == Engine::PostgreSQL)
                QVERIFY(w.exec(QStringLiteral("SELECT pg_advisory_xact_lock(720101)")));
            // If migrate or the config insert tried to write or take the lock, it would wait on
            // the writer and exceed the 2-second limit.
            QElapsedTimer timer;
            timer.start();
            QVERIFY(migrate().isEmpty());
            // DESK1 was inserted at the start, so the second call finds it and reports that
            // nothing was inserted.
            QVERIFY(!insertLocalConfigIfMissing(QStringLiteral("DESK1")));
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
            w.exec(QStringLiteral("ROLLBACK"));
        }
        // The query w is out of scope by now, and Qt needs that before a named connection is
        // removed.
        QSqlDatabase::database(QStringLiteral("writer")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }

    // The server's time is read once per transaction: everything an operation dates gets the
    // same time; outside a transaction every reading is fresh.
    void serverTimeIsReadOncePerTransaction() {
        test::TestDatabase fixture;
        QDateTime first;
        {
            Transaction tx;
            first = serverTimestamp();
            QVERIFY(first.isValid());
            // After waiting more than a second, a fresh reading would differ even at one-second
            // resolution, so equality shows the value was cached.
            QTest::qWait(1100);
            QCOMPARE(serverTimestamp(), first);
            tx.commit();
        }
        QVERIFY(serverTimestamp() > first);
        // A new guard takes its own reading instead of reusing the committed transaction's cached
        // time.
        Transaction next;
        QVERIFY(serverTimestamp() > first);
    }

    void migrationsRunOnceAndAreRecorded() {
        test::TestDatabase fixture;
        QVERIFY(migrate().isEmpty()); // the fixture is fully migrated already
        // Two statements separated by a comment line split into two, so the comment line does not
        // count as a statement.
        QCOMPARE(splitStatements(
                     QStringLiteral("CREATE TABLE a (x INT);\n-- note\nCREATE TABLE b (y INT);"))
                     .size(),
                 2);
    }
};

QTEST_GUILESS_MAIN(TstDbCore)
#include "tst_db_core.moc"
