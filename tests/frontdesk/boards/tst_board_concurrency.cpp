/*
 * Each race runs as two child processes of this same executable against one shared test database,
 * standing in for two workstations. main looks at the first argument: a child mode sends control
 * to runChild, which opens the database from the remaining arguments, does one board operation,
 * prints its answer and exits. Otherwise the Qt test slots run. Each slot seeds data, starts the
 * children, sorts their printed answers so their order does not matter, and expects exactly one
 * "ok" and one refusal before checking the stored rows.
 */
#include "BoardFixtures.h"
#include "db/Database.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/ResourceChange.h"
#include "frontdesk/lockers/LockerRental.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// An unexpected error is printed with an "error: " prefix, so it shows up as a mismatch in the
// compared answers instead of passing as a refusal.
QString answerOf(const DeskOutcome& out) {
    return out.ok() ? QStringLiteral("ok")
                    : (out.refused() ? out.refusalText() : "error: " + out.error);
}

// Child: another workstation running one board operation; prints its answer.
int runChild(const QString& mode, const QStringList& args) {
    // Exit code 2 with nothing printed when the child cannot open the shared database.
    if (!test::openChildDatabase(args))
        return 2;
    QString answer;
    // Positions 4 and 5 of the arguments hold this child's own values from runPair, for example
    // "M1", or "KD1" and "S001".
    if (mode == "--rent") {
        RentalInput in;
        in.ChuWuGuiCode = "G001";
        in.CardCode = args.value(4);
        in.MemberType = "1";
        in.CardTypeCode = "01";
        in.BegDate = in.EndDate = QDate(2026, 12, 12);
        in.HireType = "CZ";
        // One day's rent of 10 on G001, so the winning card drops from 100 to 90.
        in.rent = 10;
        answer = answerOf(rentLocker(in));
    } else if (mode == "--band") {
        // Both children target S003, so only one change can succeed.
        answer = answerOf(changeWristband(args.value(4), args.value(5), "S003"));
    } else if (mode == "--locker") {
        answer = answerOf(changeLocker(args.value(4), args.value(5), "G003"));
    } else if (mode == "--lock") {
        // An empty check means the lock was taken.
        const framework::Check refusal = lockBill("KD1");
        answer = refusal ? refusal->text : QStringLiteral("ok");
    }
    std::printf("%s", answer.toUtf8().constData());
    // The connection is closed before the process exits.
    db::Database::close();
    return 0;
}

QStringList runPair(const QString& mode, const test::TestDatabase& fixture,
                    const QStringList& first, const QStringList& second) {
    return test::sortedAnswers(test::runEach(
        {test::childArguments(mode, fixture, first), test::childArguments(mode, fixture, second)}));
}

} // namespace

class TstBoardConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Two workstations rent one locker at once: one rental, one card charged.
    void oneLockerRentedTwice() {
        // The fixture must exist before seeding, because the seed helpers write to its database.
        test::TestDatabase fixture;
        test::seedBoards();
        test::addCard("M1", 100);
        test::addCard("M2", 100);
        const QStringList got = runPair("--rent", fixture, {"M1"}, {"M2"});
        QCOMPARE(got, (QStringList{QStringLiteral("ok"),
                                   QStringLiteral("储物柜编码[G001]不在空闲状态,请查证!")}));
        // One rental row and one card movement, and the balances add up to 100 + 100 − 10 = 190.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_ChuWu").toInt(), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        QCOMPARE(db::scalar("SELECT SUM(CardYuE) FROM HY_Member").toDouble(), 190.0);
    }

    // Two bills changed onto one free wristband: exactly one gets it.
    void twoBillsOntoOneWristband() {
        test::TestDatabase fixture;
        // Four wristbands, so S003 is free while S001 and S002 are held by the two bills.
        test::seedBoards(4);
        test::addBill("KD1", "S001");
        test::addBill("KD2", "S002");
        const QStringList got = runPair("--band", fixture, {"KD1", "S001"}, {"KD2", "S002"});
        QCOMPARE(got, (QStringList{QStringLiteral("ok"),
                                   QStringLiteral("手牌号[S003]不在空闲状态,请查证!")}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE ShouPaiCode = 'S003'").toInt(),
                 1);
        // Two wristbands stay in use: the winner's old one is released as it takes S003, and the
        // loser keeps its own. Without that release the count would be 3.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Bas_ShouPai WHERE Status = 'ZY'").toInt(), 2);
    }

    void twoBillsOntoOneLocker() {
        test::TestDatabase fixture;
        test::seedBoards(3, 4);
        test::addBill("KD1", "S001", {}, "G001");
        test::addBill("KD2", "S002", {}, "G002");
        // addBill marks only wristbands, so the two held lockers are set to 'LZ' by hand, leaving
        // G003 as the free target.
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'LZ' WHERE ChuWuGuiCode IN ('G001', 'G002')");
        const QStringList got = runPair("--locker", fixture, {"KD1", "G001"}, {"KD2", "G002"});
        QCOMPARE(got, (QStringList{QStringLiteral("ok"),
                                   QStringLiteral("储物柜编码[G003]不在空闲状态,请查证!")}));
        QCOMPARE(
            db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE ChuWuGuiCode = 'G003'").toInt(), 1);
    }

    // One bill locked by two workstations at once: one holds it.
    void oneBillLockedTwice() {
        test::TestDatabase fixture;
        test::seedBoards();
        test::addBill("KD1", "S001");
        const QStringList got =
            test::sortedAnswers(test::runChildren(test::childArguments("--lock", fixture), 2));
        QCOMPARE(got, (QStringList{QStringLiteral("ok"), billLockedText()}));
        // The lock outlives the child that took it, as seen from the test process.
        QVERIFY(isBillLocked("KD1"));
    }
};

// A QCoreApplication is needed first so that arguments() can be read for the child mode.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == "--rent" || mode == "--band" || mode == "--locker" || mode == "--lock")
        return runChild(mode, args.mid(2));
    TstBoardConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_board_concurrency.moc"
