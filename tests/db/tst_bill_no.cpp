#include "db/Database.h"
#include "db/DbError.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/procedures/BillNo.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::db;

namespace {

void setRule(const QString& code, int digits, const QString& rule) {
    execute(QStringLiteral("UPDATE Sys_bill SET bill_l = :l, bill_r = :r WHERE bill_no = :c"),
            {{"l", digits}, {"r", rule}, {"c", code}});
}

// Child mode: draws `count` numbers of code KD, one operation each, and prints them; every
// fifth operation fails after its draw (and rolls back) and its number is printed as
// "rolled back N". The draws run as the desk's operations do, so a database kept busy by the
// other desk makes an operation run again rather than fail.
struct FailedAfterDraw {
    QString no;
};

int drawNumbers(const QStringList& args) {
    const int count = args.value(4).toInt();
    if (!test::openChildDatabase(args))
        return 2;
    QTextStream out(stdout);
    try {
        for (int i = 0; i < count; ++i) {
            try {
                const QString no = runOperation([&] {
                    const QString drawn =
                        Pro_Sys_GetBillNo(QStringLiteral("KD"), QDate(2026, 3, 9));
                    if (i % 5 == 4)
                        throw FailedAfterDraw{drawn};
                    return drawn;
                });
                out << no << '\n';
            } catch (const FailedAfterDraw& failed) {
                out << "rolled back " << failed.no << '\n';
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
    Database::close();
    return 0;
}

} // namespace

class TstBillNo : public QObject {
    Q_OBJECT

private slots:
    void composition_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("digits");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code+serial") << "1" << 4 << qint64(7) << "HR0007";
        QTest::newRow("code+month+serial") << "13" << 4 << qint64(12) << "PO26030012";
        QTest::newRow("code+date+serial") << "12" << 5 << qint64(1) << "KD26030900001";
        QTest::newRow("unknown rule takes the date") << "9" << 1 << qint64(3) << "KD2603093";
        QTest::newRow("serial past its digits keeps them") << "1" << 2 << qint64(123) << "HR123";
        QTest::newRow("digits clamped to 6") << "1" << 9 << qint64(5) << "HR000005";
    }
    void composition() {
        QFETCH(QString, rule);
        QFETCH(int, digits);
        QFETCH(qint64, serial);
        QFETCH(QString, expected);
        const QString code = expected.left(2);
        QCOMPARE(composeBillNo(code, billPeriod(rule, QDate(2026, 3, 9)), digits, serial),
                 expected);
    }

    void numbersFollowTheRuleAndCountUp() {
        test::TestDatabase fixture;
        const QDate day(2026, 3, 9);
        setRule("HR", 4, "1");
        setRule("PO", 3, "13");
        setRule("KD", 5, "12");
        QCOMPARE(Pro_Sys_GetBillNo("HR", day), QString("HR0001"));
        QCOMPARE(Pro_Sys_GetBillNo("HR", day.addMonths(1)), QString("HR0002"));
        QCOMPARE(Pro_Sys_GetBillNo("PO", day), QString("PO2603001"));
        QCOMPARE(Pro_Sys_GetBillNo("PO", day.addDays(1)), QString("PO2603002"));
        QCOMPARE(Pro_Sys_GetBillNo("PO", day.addMonths(1)), QString("PO2604001")); // new month
        QCOMPARE(Pro_Sys_GetBillNo("KD", day), QString("KD26030900001"));
        QCOMPARE(Pro_Sys_GetBillNo(" KD ", day), QString("KD26030900002"));
        QCOMPARE(Pro_Sys_GetBillNo("KD", day.addDays(1)), QString("KD26031000001")); // new day
    }

    void everySeededCodeFitsSixteenCharacters() {
        test::TestDatabase fixture;
        const QDate day(2026, 3, 9);
        Sql q("SELECT bill_no FROM Sys_bill");
        q.exec();
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        QVERIFY(codes.size() >= 26);
        for (const QString& code : codes) {
            // The longest form: a four-character code with the date and six digits.
            execute("UPDATE Sys_bill SET bill_l = 6, bill_r = '12' WHERE bill_no = :c",
                    {{"c", code}});
            forgetBillRules();
            const QString no = Pro_Sys_GetBillNo(code, day);
            QVERIFY2(no.size() <= kMaxBillNoLength && no.startsWith(code), qPrintable(no));
        }
        execute("INSERT INTO Sys_bill (bill_no, bill_nm, bill_l, bill_r) VALUES ('ABCD', 'x', 6, "
                "'12')");
        QCOMPARE(Pro_Sys_GetBillNo("ABCD", day).size(), kMaxBillNoLength);
    }

    void exhaustedSerialIsAnError() {
        test::TestDatabase fixture;
        execute("INSERT INTO Sys_bill (bill_no, bill_nm, bill_l, bill_r) VALUES ('ABCD', 'x', 6, "
                "'12')");
        const QDate day(2026, 3, 9);
        execute("INSERT INTO Sys_BillCounter (bill_no, Period, LastSerial) VALUES ('ABCD', "
                "'260309', 999999)");
        QVERIFY_THROWS_EXCEPTION(DbError, Pro_Sys_GetBillNo("ABCD", day));
        // Nothing was taken: the counter stays where it was.
        QCOMPARE(scalar("SELECT LastSerial FROM Sys_BillCounter WHERE bill_no = 'ABCD'").toInt(),
                 999999);
    }

    // An unknown code, or a draw without a date, is an error that takes nothing.
    void refusedDrawsTakeNothing_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("date");
        QTest::newRow("unknown code") << "ZZ" << QDate(2026, 3, 9);
        QTest::newRow("no date") << "XF" << QDate();
    }
    void refusedDrawsTakeNothing() {
        QFETCH(QString, code);
        QFETCH(QDate, date);
        test::TestDatabase fixture;
        try {
            Pro_Sys_GetBillNo(code, date);
            QFAIL("a number was drawn");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(code));
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_BillCounter").toInt(), 0);
    }

    // On PostgreSQL a number is drawn outside the caller's transaction: a rollback leaves a
    // gap. On SQLite it is drawn inside it, and a rollback takes back the draw with
    // everything else (nothing that used the number survives).
    void numberOfARolledBackOperation() {
        test::TestDatabase fixture;
        const QDate day(2026, 3, 9);
        setRule("XF", 4, "12");
        {
            Transaction tx;
            QCOMPARE(Pro_Sys_GetBillNo("XF", day), QString("XF2603090001"));
        } // rolled back
        const bool gap = fixture.engine() == Engine::PostgreSQL;
        QCOMPARE(Pro_Sys_GetBillNo("XF", day), QString(gap ? "XF2603090002" : "XF2603090001"));
    }

    // A business transaction that drew a number holds no lock on the counter (PostgreSQL):
    // another desk draws the same code meanwhile without waiting.
    void drawingHoldsNoCounterLock() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("SQLite has one writer at a time: the number is drawn in its transaction");
        QString error;
        QVERIFY2(Database::openAnother("desk2", &error), qPrintable(error));
        Transaction tx;
        const QDate day(2026, 3, 9);
        const QString mine = Pro_Sys_GetBillNo("XF", day);
        {
            QSqlQuery other(QSqlDatabase::database("desk2"));
            QVERIFY(other.exec("SET lock_timeout = 1000"));
            QVERIFY2(other.exec("UPDATE Sys_BillCounter SET LastSerial = LastSerial + 1 "
                                "WHERE bill_no = 'XF'"),
                     qPrintable(other.lastError().text()));
            QCOMPARE(other.numRowsAffected(), 1);
        }
        QSqlDatabase::database("desk2").close();
        QSqlDatabase::removeDatabase("desk2");
        const QString next = Pro_Sys_GetBillNo("XF", day);
        QVERIFY(next > mine);
        tx.commit();
    }

    // Rules are read once; a new rule saved on this workstation holds at once after
    // forgetBillRules, and an unknown code is looked up again before it is refused.
    void rulesAreReadOnce() {
        test::TestDatabase fixture;
        const QDate day(2026, 3, 9);
        setRule("HR", 4, "1");
        QCOMPARE(Pro_Sys_GetBillNo("HR", day), QString("HR0001"));
        setRule("HR", 6, "1");
        forgetBillRules();
        QCOMPARE(Pro_Sys_GetBillNo("HR", day), QString("HR000002"));
        execute("INSERT INTO Sys_bill (bill_no, bill_nm, bill_l, bill_r) VALUES ('QQ', 'x', 3, "
                "'1')");
        QCOMPARE(Pro_Sys_GetBillNo("QQ", day), QString("QQ001"));
    }

    // Two desks drawing 500 numbers each, some in operations that are rolled back: every
    // number used is unique, and on PostgreSQL no number is ever handed out twice.
    void numbersStayDistinctAcrossTwoProcesses() {
        test::TestDatabase fixture;
        const int perProcess = 500;
        const QStringList args =
            test::childArguments("--draw-bill-numbers", fixture, {QString::number(perProcess)});
        Database::close(); // the children share the database, not this connection
        const std::vector<test::ChildRun> runs = test::runChildren(args, 2);
        QByteArray output;
        for (const test::ChildRun& run : runs) {
            QVERIFY(run.finished);
            QVERIFY2(run.exitCode == 0, run.errors.constData());
            output += run.output;
        }
        QStringList used, rolledBack;
        for (const QString& line : QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith("rolled back "))
                rolledBack << line.mid(12);
            else
                used << line;
        }
        QCOMPARE(used.size() + rolledBack.size(), 2 * perProcess);
        QCOMPARE(QSet<QString>(used.begin(), used.end()).size(), used.size());
        for (const QString& no : used + rolledBack)
            QVERIFY(no.size() <= kMaxBillNoLength);
        if (fixture.engine() == Engine::PostgreSQL) {
            const QStringList all = used + rolledBack;
            QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * perProcess);
        }
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--draw-bill-numbers"))
        return drawNumbers(args.mid(2));
    TstBillNo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bill_no.moc"
