/*
 * Runs front-desk operations in separate processes of this same test executable against one test
 * database. It shows that two desks acting at once end with one success and one refusal, not two
 * successes. main turns "--admit" and "--leave" into child modes: each opens the database from its
 * arguments, performs one operation and prints its answer; otherwise main runs the Qt tests.
 * runTwo starts two admitting children side by side and collects their answers.
 * leavingWhileOrdering holds a visit row from the parent while a leaving child waits on it.
 */
#include "DeskFixture.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "frontdesk/operations/Leaving.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::DeskFixture;

namespace {

// Child mode: one workstation admits the card given as argument, on wristband W01 when a
// third argument says so; its answer goes to standard output.
int runAdmission(const QStringList& args) {
    // Exits with 2 when the child cannot open the database; the parent then reports "failed: "
    // with the child's standard error.
    if (!test::openChildDatabase(args))
        return 2;
    // Argument 4 is the card; argument 5 set to "band" asks for wristband W01, which both children
    // of twoCardsOntoOneWristband request.
    AdmissionInput in = DeskFixture::input(args.value(4), 10);
    in.businessDate = QDate::currentDate();
    if (args.value(5) == QLatin1String("band")) {
        in.wristbandRequired = true;
        in.wristband = QStringLiteral("W01");
    }
    QString answer;
    const AdmissionResult r = admitMember(in);
    // A refusal prints its text and any other failure prints "error: " with the error, so the
    // parent's comparison tells them apart.
    answer = r.ok() ? QStringLiteral("ok")
                    : (r.refused() ? r.refusalText() : QStringLiteral("error: ") + r.error);
    QTextStream(stdout) << answer;
    db::Database::close();
    return 0;
}

// Child mode: one workstation's card box at leaving, with the card given as argument.
int runLeave(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const LeaveResult r = leaveByCard({args.value(4), true, QStringLiteral("admin")});
    QTextStream(stdout) << (r.left ? QStringLiteral("ok") : r.message());
    db::Database::close();
    return 0;
}

} // namespace

class TstDeskConcurrency : public QObject {
    Q_OBJECT

private:
    // The connection settings are copied before the parent's connection is closed, and the same
    // settings reopen it once both children have ended.
    QStringList runTwo(DeskFixture& desk, const QStringList& first, const QStringList& second) {
        test::TestDatabase& fixture = desk.database();
        const db::ConnectionSettings settings{fixture.server(), fixture.databaseName(),
                                              fixture.user(), fixture.password()};
        db::Database::close();
        std::vector<std::unique_ptr<QProcess>> children;
        // Both children are started before either is awaited, so their admissions can overlap.
        for (const QStringList& extra : {first, second}) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(QCoreApplication::applicationFilePath(),
                                   test::childArguments("--admit", fixture, extra));
        }
        QStringList answers;
        for (auto& child : children) {
            // Each child gets up to 120 seconds. A timeout or a nonzero exit turns its answer into
            // "failed: " plus its standard error, which fails the comparison.
            const bool finished = child->waitForFinished(120000);
            answers << (finished && child->exitCode() == 0
                            ? QString::fromUtf8(child->readAllStandardOutput())
                            : QStringLiteral("failed: ") +
                                  QString::fromUtf8(child->readAllStandardError()));
        }
        db::Database::open(settings);
        // Sorted because either child may finish first; the expected lists are written in sorted
        // order.
        answers.sort();
        return answers;
    }

private slots:
    void twoCardsOntoOneWristband() {
        DeskFixture desk;
        DeskFixture::addMember(DeskFixture::Member{"C1"});
        DeskFixture::addMember(DeskFixture::Member{"C2"});
        const QStringList answers = runTwo(desk, {"C1", "band"}, {"C2", "band"});
        QCOMPARE(answers, (QStringList{"ok", "手牌号[W01]已使用!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder").toInt(), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        // One visit and one ledger row, and the balances sum to 190: one card was charged 10 and
        // the other stayed at 100.
        QCOMPARE(db::scalar("SELECT SUM(CardYuE) FROM HY_Member").toDouble(), 190.0);
    }

    void oneCardAtTwoDesks() {
        DeskFixture desk;
        DeskFixture::addMember(DeskFixture::Member{"C1"});
        const QStringList answers = runTwo(desk, {"C1"}, {"C1"});
        QCOMPARE(answers, (QStringList{"ok", "会员卡号[C1]已入场!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder").toInt(), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        // A single charge of 10 from 100.
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member").toDouble(), 90.0);
    }

    // A member leaves by card while another desk orders on the visit: the ordering desk holds
    // the bill's row, the leaving desk waits for it, and the line committed meanwhile keeps
    // the visit open (not left, not checked out) instead of leaving it unpaid.
    void leavingWhileOrdering() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        DeskFixture desk;
        DeskFixture::addMember(DeskFixture::Member{"C1"});
        const AdmissionResult admitted = admitMember(DeskFixture::input("C1", 10));
        QVERIFY2(admitted.ok(), qPrintable(admitted.message()));
        const QString visit = admitted.vouCode;

        // HeldRows keeps its own open transaction, and the no-op update takes the visit's
        // SY_OpenOrder row as the ordering desk.
        test::HeldRows ordering(desk.database());
        QVERIFY(ordering.isOk());
        QVERIFY(ordering.run("UPDATE SY_OpenOrder SET isLock = isLock WHERE vouCode = :v",
                             {{"v", visit}}));
        auto leaving = test::startChild(test::childArguments("--leave", desk.database(), {"C1"}));
        // Waits until the leaving child is blocked on that row, so the order line is committed
        // only after leaving has started.
        QVERIFY(ordering.waitForWaiter());
        QVERIFY(ordering.run(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
            "Itemprice, price, CbPrice, Discount, MoneyTotal, Status, isGive, GiveNum, isCancel, "
            "isCheckOut, CreateUser) VALUES ('XD1', :v, 'G1', '01', 1, 5, 5, 1, 1, 5, '0', 'n', "
            "0, 'n', 'n', 'u1')",
            {{"v", visit}}));
        // Committing releases the row; the leaving child then finds the new unpaid line and
        // refuses.
        QVERIFY(ordering.commit());
        QVERIFY(leaving->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(leaving->readAllStandardOutput()),
                 QStringLiteral("会员卡号[C1]未入场或有消费未结账,请查证"));
        const auto bill = db::firstRow(
            "SELECT isLC, isCheckOut FROM SY_OpenOrder WHERE vouCode = :v", {{"v", visit}});
        QCOMPARE(bill->value(0).toString(), QStringLiteral("n"));
        QCOMPARE(bill->value(1).toString(), QStringLiteral("n"));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child modes receive the arguments that follow the mode flag.
    if (args.value(1) == QLatin1String("--admit"))
        return runAdmission(args.mid(2));
    if (args.value(1) == QLatin1String("--leave"))
        return runLeave(args.mid(2));
    TstDeskConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desk_concurrency.moc"
