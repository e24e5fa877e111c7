/*
 * Checks that two card reports stay internally consistent while a second process of this same
 * executable posts card movements to the shared test database. main sends a "--writer" run to
 * runWriter and any other run to the QtTest class. The test starts that child and waits for its
 * "started" line. It then calls pro_MemberMonthXF and pro_CardTypeCzXf at least 20 times, and for
 * as long as the child runs, checking each run's balance identity. Distinct closing balances show
 * that commits fell between runs, and final sums show that all movements were counted.
 */
#include "CardFixture.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "reports/procedures/MemberCardReports.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QSet>
#include <QtTest>
#include <cmath>
#include <cstdio>

using namespace vadu;
using namespace vadu::reports;

namespace {

const QDate kBegin(2014, 7, 1);
const QDate kEnd(2014, 7, 3);
// 240 writes give 80 of each of the three kinds, which is what kWrites / 3 counts in the final
// checks.
constexpr int kWrites = 240;

// Child: a desk posting recharges (in the range), spending (in the range) and transfers
// (after it) on card M1, each movement with its balance in one transaction.
int runWriter(const QStringList& args) {
    // Exit code 2 means the child never reached the database, which keeps it apart from a failed
    // write (3).
    if (!test::openChildDatabase(args))
        return 2;
    // The parent blocks on this line before its first report. The flush is needed because stdout
    // to a pipe is buffered, and without it the line could arrive only at exit.
    std::printf("started\n");
    std::fflush(stdout);
    try {
        for (int i = 1; i <= kWrites; ++i) {
            // i cycles through the kinds: i = 1 spends 30 on 07-03 (in the range), i = 2 transfers
            // 20 on 07-05 (after it), and i = 3 recharges 100 on 07-02 with 10.0 as the last
            // ledger argument.
            const char* bill = i % 3 == 0 ? "CZ" : i % 3 == 1 ? "XF" : "ZZ";
            const double add = i % 3 == 0 ? 100 : i % 3 == 1 ? -30 : 20;
            const QDate day = i % 3 == 0   ? QDate(2014, 7, 2)
                              : i % 3 == 1 ? kEnd
                                           : QDate(2014, 7, 5);
            db::Transaction t;
            test::addLedgerRow(QStringLiteral("W%1").arg(i), day, QString::fromLatin1(bill),
                               QStringLiteral("M1"), add, i % 3 == 0 ? 10.0 : 0.0);
            db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = CardYuE + :a WHERE "
                                       "CardCode = 'M1'"),
                        {{"a", add}});
            t.commit();
        }
    } catch (const std::exception& e) {
        // Any exception ends the writer with code 3, which the parent's exitCode comparison then
        // reports.
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    db::Database::close();
    return 0;
}

bool same(double a, double b) {
    // Money matches to within half a cent, because sums of doubles need not be exact.
    return std::fabs(a - b) < 0.005;
}

} // namespace

class TstCardConcurrency : public QObject {
    Q_OBJECT

private slots:
    // While another workstation posts card movements, every run keeps its balance identity:
    // the balance before the range stays, and the movements lead from it to the closing one.
    void balancesReadOneSnapshot() {
        test::TestDatabase fixture;
        test::seedCardClub();
        auto writer = test::startChild(test::childArguments("--writer", fixture));
        QVERIFY(test::waitForLine(*writer, "started"));
        QSet<int> seen;
        // Runs for as long as the writer posts.
        const auto writing = [&] {
            writer->waitForFinished(0); // takes in the child's end, if it came
            return writer->state() != QProcess::NotRunning;
        };
        // Twenty runs happen even if the writer has already ended, and more follow while it is
        // still alive.
        for (int run = 0; run < 20 || writing(); ++run) {
            const ReportTable m =
                pro_MemberMonthXF(kBegin, kEnd, MemberFilter{QStringLiteral("M1")});
            QCOMPARE(m.rowCount(), 1);
            const double days = m.value(0, "XFMoney1").toDouble() +
                                m.value(0, "XFMoney2").toDouble() +
                                m.value(0, "XFMoney3").toDouble();
            const double last = m.value(0, "LastYuE").toDouble();
            const double yuE = m.value(0, "YuE").toDouble();
            const double total = m.value(0, "XFMoneyTotal").toDouble();
            // LastYuE stays 340 because no write falls before 07-01. The day columns must add up
            // to XFMoneyTotal, and the opening balance plus recharges, gifts and transfers minus
            // spending must give YuE.
            QVERIFY2(same(days, total) && same(last, 340) &&
                         same(last + m.value(0, "CzMoney").toDouble() +
                                  m.value(0, "ZsMoney").toDouble() +
                                  m.value(0, "ZzMoney").toDouble() - total,
                              yuE),
                     qPrintable(QString("run %1: %2 %3 %4 %5")
                                    .arg(run)
                                    .arg(days)
                                    .arg(total)
                                    .arg(last)
                                    .arg(yuE)));
            // A second distinct rounded balance proves that at least one commit landed between two
            // runs.
            seen.insert(int(std::lround(yuE)));

            const ReportTable c = pro_CardTypeCzXf(kBegin, kEnd, MemberFilter{{}, {}, 0, "01"});
            QCOMPARE(c.rowCount(), 1);
            // M1's transfer of 100 in the range is no column of its own.
            QVERIFY2(same(c.value(0, "OldCardLastYuE").toDouble() +
                              c.value(0, "OldCardScMoney").toDouble() -
                              c.value(0, "OldCardXfMoney").toDouble() + 100,
                          c.value(0, "OldCardYuE").toDouble()),
                     qPrintable(QString("run %1").arg(run)));
        }
        QVERIFY(!writing() || writer->waitForFinished(120000));
        // Exit code 0 means all 240 transactions committed without an exception.
        QCOMPARE(writer->exitCode(), 0);
        QVERIFY2(seen.size() > 1, "the writer did not commit while the reports ran");
        const ReportTable m = pro_MemberMonthXF(kBegin, kEnd, MemberFilter{QStringLiteral("M1")});
        // 80 recharges each add 90 to the seeded 1000, giving 8200. The 80 spends of 30 on 07-03
        // add 2400 to the seeded 70, giving 2470.
        QCOMPARE(m.value(0, "CzMoney").toDouble(), 1000.0 + 90.0 * (kWrites / 3));
        QCOMPARE(m.value(0, "XFMoney3").toDouble(), 70.0 + 30.0 * (kWrites / 3));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args.value(1) is empty when no argument is given, so a plain run goes to qExec. The writer
    // receives only the arguments that follow the flag.
    if (args.value(1) == "--writer")
        return runWriter(args.mid(2));
    TstCardConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_card_report_concurrency.moc"
