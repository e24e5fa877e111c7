/*
 * Starts the same test executable as separate child processes that act like two workstations on
 * one shared database, then checks that at most one of two conflicting writes succeeds. main sends
 * "--open" and "--lock" runs to runChild; each child opens the fixture's database, does one
 * opening or one bill lock, and prints its answer to stdout. The parent gathers and sorts the
 * children's answers and then counts rows to confirm that the refused side wrote nothing.
 */
#include "OpenBillsFixture.h"
#include "db/Database.h"
#include "frontdesk/billlock/BillLock.h"
#include "orderdesk/openbills/WristbandOpening.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

// Child: another workstation opening the wristbands and lockers given as "band:locker"
// arguments, or taking the lock of bill KD1; prints its answer.
int runChild(const QString& mode, const QStringList& args) {
    // Returns 2 when the database cannot be opened, which the parent sees as a failed child.
    if (!test::openChildDatabase(args))
        return 2;
    QString answer;
    if (mode == "--open") {
        QList<QPair<QString, QString>> rows;
        // The "band:locker" pairs start at the fifth argument, and "S002:" gives an empty locker,
        // meaning a wristband with no locker.
        for (const QString& a : args.mid(4))
            rows.append({a.section(':', 0, 0), a.section(':', 1, 1)});
        const WristbandOpeningResult out = OpenWristbandBills(test::opening(rows));
        answer = out.ok() ? QStringLiteral("ok")
                          : (out.refused() ? out.refusalText() : "error: " + out.error);
    } else if (mode == "--lock") {
        const framework::Check refusal = frontdesk::lockBill("KD1");
        answer = refusal ? refusal->text : QStringLiteral("ok");
    }
    // No newline is added, so the output compares directly with the expected answer.
    std::printf("%s", answer.toUtf8().constData());
    db::Database::close();
    return 0;
}

QStringList runPair(const QString& mode, const test::TestDatabase& fixture,
                    const QStringList& first, const QStringList& second) {
    // The answers are sorted so the outcome does not depend on which child finishes first.
    return test::sortedAnswers(test::runEach(
        {test::childArguments(mode, fixture, first), test::childArguments(mode, fixture, second)}));
}

} // namespace

class TstOpenBillsConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Two workstations open lists sharing one wristband (in crossing order): exactly one
    // opening stands, the other wrote nothing.
    void oneWristbandOpenedTwice() {
        test::TestDatabase fixture;
        test::seedBoards(4, 4);
        const QStringList got =
            runPair("--open", fixture, {"S001:G001", "S002:G002"}, {"S002:G003", "S003:G004"});
        QCOMPARE(got,
                 (QStringList{QStringLiteral("ok"), QStringLiteral("手牌号[S002]已使用,请查证!")}));
        QCOMPARE(test::countOf("SY_OpenOrder"), 2);
        // S002 is opened once only, and none of the losing list's other rows (S003, G003, G004)
        // were written: 2 bills, 2 lockers rented, 2 wristbands and 2 lockers marked.
        QCOMPARE(test::countOf("SY_OpenOrder", "ShouPaiCode = 'S002'"), 1);
        QCOMPARE(test::countOf("SY_ChuWu"), 2);
        QCOMPARE(test::countOf("Bas_ShouPai", "Status = 'ZY'"), 2);
        QCOMPARE(test::countOf("Bas_ChuWuGui", "Status = 'LZ'"), 2);
    }

    // Two openings on different wristbands with one locker: one rental, one opening.
    void oneLockerOpenedTwice() {
        test::TestDatabase fixture;
        test::seedBoards(4, 2);
        const QStringList got =
            runPair("--open", fixture, {"S001:G001", "S002:"}, {"S003:", "S004:G001"});
        QCOMPARE(got,
                 (QStringList{QStringLiteral("ok"), QStringLiteral("储物柜[G001]已占用,请查证!")}));
        QCOMPARE(test::countOf("SY_OpenOrder"), 2);
        // G001 is rented once, and the losing opening wrote nothing at all, so there are only 2
        // bills and 2 wristbands.
        QCOMPARE(test::countOf("SY_ChuWu"), 1);
        QCOMPARE(test::countOf("Bas_ShouPai", "Status = 'ZY'"), 2);
    }

    // One bill locked from two workstations: one holds it, the other is told.
    void oneBillLockedTwice() {
        test::TestDatabase fixture;
        test::seedBoards();
        test::addBill("KD1", "S001");
        const QStringList got =
            test::sortedAnswers(test::runChildren(test::childArguments("--lock", fixture), 2));
        QCOMPARE(got, (QStringList{QStringLiteral("ok"), vadu::billLockedText()}));
        // The lock taken by the winning child stays in the database after that child has closed
        // it.
        QCOMPARE(test::billField("KD1", "isLock"), QString("y"));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    // Child runs are chosen before qExec, so a child never runs the test slots; mid(2) drops the
    // program name and the mode.
    if (mode == "--open" || mode == "--lock")
        return runChild(mode, args.mid(2));
    TstOpenBillsConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_openbills_concurrency.moc"
