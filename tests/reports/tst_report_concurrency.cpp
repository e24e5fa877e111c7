/*
 * Runs as one of two roles chosen in main. With "--writer", it is a child process that commits
 * kWrites transactions for kDay; each transaction holds a checkout, a deposit and a recharge.
 * Otherwise QTest runs the check: it seeds a club, starts the writer and waits for its "started"
 * line. It then reruns the business summary and the shift hand-over until the writer ends, with at
 * least 100 runs, comparing each report's totals with one another. Finally it checks the writer's
 * exit code, that runs saw different states, and the totals once every write is in.
 */
#include "ReportFixture.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "reports/procedures/ReportProcedures.h"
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

const QDate kDay(2014, 9, 1);
constexpr int kWrites = 300;

// Child: a front desk committing checkouts paid partly by card, deposits (settling the one
// before) and card recharges, one transaction each.
int runWriter(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    // Flushing at once lets the parent's waitForLine return before the first commit; a piped
    // stdout could otherwise hold the line back.
    std::printf("started\n");
    std::fflush(stdout);
    try {
        for (int i = 1; i <= kWrites; ++i) {
            const QString n = QString::number(i);
            const char* when = "2014-09-01 12:00:00";
            db::Transaction t;
            // real cycles through 10 to 16; for example, i = 9 gives 12, listed at 14 and paid as
            // 8.5 cash plus 3.5 by card.
            const double real = 10 + i % 7;
            test::addCheckout(
                "W" + n, when, QStringLiteral("1"), QStringLiteral("u1"),
                {real + 2, 1, 1, 0, real, 0, 0, 0, real},
                {{QStringLiteral("A01"), 1, real + 2, real}},
                {{QStringLiteral("Cash"), real - 3.5}, {QStringLiteral("CzCard"), 3.5}});
            test::addDeposit("D" + n, when, QStringLiteral("1"), QStringLiteral("u1"), 20, nullptr);
            if (i > 1)
                db::execute(
                    QStringLiteral("UPDATE SY_OrderDeposita SET isCheckout = 'y', "
                                   "CheckOutDateTime = :t WHERE vouCode = :c"),
                    {{"t", test::at("2014-09-01 12:30:00")}, {"c", "D" + QString::number(i - 1)}});
            test::addRecharge("R" + n, kDay, "CZ", QStringLiteral("1"), QStringLiteral("u1"), 100,
                              10, 5);
            // One commit per iteration, so a concurrent reader sees all of an iteration's rows or
            // none of them.
            t.commit();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Exit code 2 means the database did not open and 3 means a write threw; the parent
        // accepts only 0.
        return 3;
    }
    db::Database::close();
    return 0;
}

bool same(double a, double b) {
    // Tolerance is under half a cent: 12.004 and 12.0 match, 12.01 and 12.0 do not.
    return std::fabs(a - b) < 0.005;
}

} // namespace

class TstReportConcurrency : public QObject {
    Q_OBJECT

private slots:
    // While another workstation commits, every run of the shift hand-over and of the business
    // summary agrees with itself to the cent.
    void reportsReadOneSnapshot() {
        test::TestDatabase fixture;
        test::seedReportClub();
        auto writer = test::startChild(test::childArguments("--writer", fixture));
        QVERIFY(test::waitForLine(*writer, "started"));
        QSet<int> seen;
        // At least 100 runs, and on until the writer is done, so that runs fall between its
        // commits however the two processes are scheduled.
        const auto writing = [&] {
            writer->waitForFinished(0); // takes in the child's end, if it came
            return writer->state() != QProcess::NotRunning;
        };
        for (int run = 0; run < 100 || writing(); ++run) {
            const ReportTable hz = pro_YYShouRuHz(kDay, kDay);
            QCOMPARE(hz.rowCount(), 1);
            double payments = 0;
            // Adds the six fields Field110 to Field160, which must equal Field170 and Field90.
            for (int f = 110; f <= 160; f += 10)
                payments += hz.value(0, QStringLiteral("Field%1").arg(f)).toDouble();
            const double all = hz.value(0, "Field170").toDouble();
            const double real = hz.value(0, "Field90").toDouble();
            QVERIFY2(
                same(payments, all) && same(all, real),
                qPrintable(QString("run %1: %2 %3 %4").arg(run).arg(payments).arg(all).arg(real)));
            // Distinct rounded totals show that runs landed between different commits.
            seen.insert(int(std::lround(real)));

            const ReportTable jb = pro_SYJB(kDay, {}, {});
            const double taken = jb.value(0, "Field90").toDouble();
            const double settled = jb.value(0, "Field100").toDouble();
            const double open = jb.value(0, "Field110").toDouble();
            QVERIFY2(
                same(taken, settled + open),
                qPrintable(QString("run %1: %2 %3 %4").arg(run).arg(taken).arg(settled).arg(open)));
        }
        // The wait of up to two minutes happens only if the child is still running.
        QVERIFY(!writing() || writer->waitForFinished(120000));
        QCOMPARE(writer->exitCode(), 0);
        QVERIFY2(seen.size() > 1, "the writer did not commit while the reports ran");
        // Everything is there at the end.
        const ReportTable jb = pro_SYJB(kDay, {}, {});
        // With kWrites = 300, these expect 6150 and 27900; each write adds 20 to Field90 and 90 to
        // Field140.
        QCOMPARE(jb.value(0, "Field90").toDouble(), 150.0 + 20.0 * kWrites);
        QCOMPARE(jb.value(0, "Field140").toDouble(), 900.0 + 90.0 * kWrites);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // mid(2) drops the program name and the flag, leaving the child's database arguments.
    if (args.value(1) == "--writer")
        return runWriter(args.mid(2));
    TstReportConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_concurrency.moc"
