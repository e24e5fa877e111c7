#include "CheckoutFixture.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/TimedLines.h"
#include "orderdesk/ordering/LineActions.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <functional>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

// Checkouts from several workstations at once: each child process is one workstation on the
// fixture's database, logged in as "admin".

namespace {

// Child: checks bill <bill> out, paying <amount> by card C1; prints "ok" or the refusal.
// Arguments: <bill> <amount> [hang|pause|-] [merge group].
// With "hang" it stops right after writing the head and waits to be killed; with "pause" it
// stops there for two seconds (its bills summed, their lines not yet closed) and goes on.
int commitChild(const QStringList& args) {
    if (!openChildDatabase(args))
        return 2;
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    Clock::setFixed(kNow);
    const QString bill = args.value(4);
    const double amount = args.value(5).toDouble();
    if (args.value(6) == QLatin1String("hang"))
        setCommitHeadHookForTests([] {
            std::printf("head\n");
            std::fflush(stdout);
            QThread::sleep(120);
        });
    if (args.value(6) == QLatin1String("pause"))
        setCommitHeadHookForTests([] {
            std::printf("head\n");
            std::fflush(stdout);
            QThread::sleep(2);
        });
    const QString group = args.value(7); // a merge group checked out through <bill>
    const CheckoutCommitResult r = CommitCheckout(
        commitInput({bill, group}, {{QStringLiteral("CzCard"), amount}}, QStringLiteral("C1")));
    const QString answer = r.ok()        ? QStringLiteral("ok")
                           : r.refused() ? r.refusalText()
                                         : QStringLiteral("error ") + r.error;
    std::printf("%s", answer.toUtf8().constData());
    dm.closeLogin();
    db::Database::close();
    return 0;
}

// Child: prices the timed lines of bill <bill> [merge group] at kNow, as a checkout dialog
// does before it sums them; prints "ok".
int priceChild(const QStringList& args) {
    if (!openChildDatabase(args))
        return 2;
    Clock::setFixed(kNow);
    pro_CalPriceRuleItemMoney({args.value(4), args.value(5)}, kNow);
    std::printf("ok");
    db::Database::close();
    return 0;
}

// Rule "01" charged by hour bands: 50 for the first hour, 30 for each one after.
void addHourRule() {
    db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                "DelayMinute, CalMinuteMode, LowerMoney, HighMoney) VALUES ('01', '计时', '2', "
                "0, '1', 0, 0)");
    db::execute("INSERT INTO Sp_PriceRuleOfHour (PriceRuleCode, StartHour, EndHour, Price1, "
                "Price2, Price3, Price4, Price5, Price6, Price7, Price8) VALUES "
                "('01', 1, 1, 50, 50, 50, 50, 50, 50, 50, 50), "
                "('01', 2, 99, 30, 30, 30, 30, 30, 30, 30, 30)");
}

struct Club {
    TestDatabase fixture;
    TPubDM dm;
    Club() {
        dm.openLogin(QStringLiteral("admin"));
        seedClub();
    }
    ~Club() { Clock::setFixed(QDateTime()); }
};

} // namespace

class TstCocommitConcurrency : public QObject {
    Q_OBJECT

private slots:
    // One bill checked out from two workstations: one checkout, one debit.
    void oneBillTwice() {
        Club club;
        addCheckoutCard({"C1", 1000, "02"});
        addBill({"B1", "C1", "S01"});
        addLine({"L1", "B1", "000001", 1, 100});
        const auto runs = runChildren(childArguments("--child", club.fixture, {"B1", "100"}), 2);
        QCOMPARE(sortedAnswers(runs), QStringList({"ok", "此单已结账或已取消,请刷新!"}));
        QCOMPARE(count("SY_CheckOrder"), 1);
        QCOMPARE(count("HY_Cardio"), 1);
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 900.0);
    }

    // Two bills paid from one card whose balance covers one: one succeeds, the balance and
    // the ledger chain are exact.
    void twoBillsOneCard() {
        Club club;
        addCheckoutCard({"C1", 150, "02"});
        addBill({"B1", "C1"});
        addBill({"B2", "C1"});
        addLine({"L1", "B1", "000001", 1, 100});
        addLine({"L2", "B2", "000001", 1, 100});
        const QStringList answers =
            sortedAnswers(runEach({childArguments("--child", club.fixture, {"B1", "100"}),
                                   childArguments("--child", club.fixture, {"B2", "100"})}));
        QCOMPARE(answers, QStringList({"ok", "会员卡号[C1]卡中余额[50]不足[100], 请及时充值!"}));
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 50.0);
        QCOMPARE(count("HY_Cardio"), 1);
        const auto l = db::firstRow("SELECT lCardYuE, AddMoney, CardYuE FROM HY_Cardio");
        QCOMPARE(l->value(0).toDouble(), 150.0);
        QCOMPARE(l->value(1).toDouble(), -100.0);
        QCOMPARE(l->value(2).toDouble(), 50.0);
        QCOMPARE(value("SELECT COUNT(*) FROM SY_OpenOrder WHERE isCheckOut = 'y'"), 1.0);
    }

    // A workstation killed after writing the head leaves nothing: no head, payment, ledger
    // or stock row, the bill open, the card unchanged; the bill can then be checked out.
    void killedAfterHead() {
        Club club;
        addCheckoutCard({"C1", 500, "02"});
        addBill({"B1", "C1", "S01"});
        addLine({"L1", "B1", "000001", 1, 90});
        addLine({"W1", "B1", "000004", 2, 5});
        auto child = startChild(childArguments("--child", club.fixture, {"B1", "100", "hang"}));
        QVERIFY(waitForLine(*child, "head"));
        child->kill();
        QVERIFY(child->waitForFinished(30000));

        QCOMPARE(count("SY_CheckOrder"), 0);
        QCOMPARE(count("SY_CheckDetail"), 0);
        QCOMPARE(count("HY_Cardio"), 0);
        QCOMPARE(count("Sp_StockMove"), 0);
        QCOMPARE(value("SELECT kcNumber FROM Sp_stock WHERE ItemCode = '000004'"), 10.0);
        QCOMPARE(text("SELECT isCheckOut FROM SY_OpenOrder WHERE vouCode = 'B1'"),
                 QStringLiteral("n"));
        QCOMPARE(text("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'S01'"),
                 QStringLiteral("ZY"));
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 500.0);

        const CheckoutCommitResult r =
            CommitCheckout(commitInput({"B1", QString()}, {{QStringLiteral("CzCard"), 100}}, "C1"));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 400.0);
    }

    // A line changed on another workstation while a checkout has summed its bill but not yet
    // closed the lines: the change waits for the checkout and then finds the line checked
    // out, so what was paid is what the lines say. Cancelling and repricing are both held.
    void lineChangedDuringCheckout() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        const struct {
            const char* name;
            std::function<frontdesk::DeskOutcome()> change;
            QString refusal;
        } cases[] = {
            {"cancel", [] { return CancelLine("L1", "admin", ""); },
             QStringLiteral("此单已结账,不允许减单,请用负值加单冲账!")},
            {"price", [] { return SetLinePrice("L1", 10, "admin"); }, lineClosedText()},
        };
        for (const auto& c : cases) {
            Club club;
            addCheckoutCard({"C1", 500, "02"});
            addBill({"B1", "C1", "S01"});
            addLine({"L1", "B1", "000006", 1, 100}); // shoes: price editable
            auto child =
                startChild(childArguments("--child", club.fixture, {"B1", "100", "pause"}));
            QVERIFY2(waitForLine(*child, "head"), c.name);
            const frontdesk::DeskOutcome changed = c.change();
            QVERIFY(child->waitForFinished(60000));
            QCOMPARE(QString::fromUtf8(child->readAllStandardOutput()), QStringLiteral("ok"));
            QCOMPARE(changed.refusalText(), c.refusal);
            QCOMPARE(text("SELECT isCheckOut || isCancel FROM SY_OrderDetail WHERE kvouCode = "
                          "'L1'"),
                     QStringLiteral("yn"));
            QCOMPARE(value("SELECT MoneyTotal FROM SY_OrderDetail WHERE kvouCode = 'L1'"), 100.0);
            QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 400.0);
        }
    }

    // A timed line priced on one workstation while another checks its bill out: the checkout
    // has closed the bills and summed the line at 20.00 (its lines are closed last). The
    // pricing waits for the bills' rows and then leaves the checked-out line as it was
    // charged, also through a group checkout and once the lines are closed as well.
    void timedLinePricedDuringCheckout_data() {
        QTest::addColumn<QString>("group");         // the checkout's merge group, if any
        QTest::addColumn<QString>("closedBills");   // the bills the checkout has closed
        QTest::addColumn<bool>("linesClosedFirst"); // its lines closed too by then
        QTest::newRow("one bill") << ""
                                  << "vouCode = 'B1'" << false;
        QTest::newRow("group") << "G1"
                               << "MergevouCode = 'G1'" << false;
        QTest::newRow("lines closed too") << ""
                                          << "vouCode = 'B1'" << true;
    }
    void timedLinePricedDuringCheckout() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        QFETCH(QString, group);
        QFETCH(QString, closedBills);
        QFETCH(bool, linesClosedFirst);
        Club club;
        addHourRule();
        addBill({"B1", "", "S01", group, !group.isEmpty()});
        addBill({"B2", "", "S02", group});
        // In a group the timed line is on its second bill.
        const QString lineBill = group.isEmpty() ? QStringLiteral("B1") : QStringLiteral("B2");
        addLine({"T1", lineBill, "000005", 1, 20});
        db::execute("UPDATE SY_OrderDetail SET BegDateTime = :b WHERE kvouCode = 'T1'",
                    {{"b", db::toDbDateTime(kNow.addSecs(-2 * 3600))}});

        HeldRows checkout(club.fixture);
        QVERIFY(checkout.isOk());
        QVERIFY(checkout.run("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE " + closedBills));
        const QString closeLines =
            "UPDATE SY_OrderDetail SET isCheckOut = 'y' WHERE vouCode = '" + lineBill + "'";
        if (linesClosedFirst)
            QVERIFY(checkout.run(closeLines));
        auto child = startChild(childArguments("--price-child", club.fixture, {"B1", group}));
        const bool waited = checkout.waitForWaiter();
        if (!linesClosedFirst)
            QVERIFY(checkout.run(closeLines));
        QVERIFY(checkout.commit());
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(child->readAllStandardOutput()), QStringLiteral("ok"));
        const auto line = db::firstRow(
            "SELECT price, MoneyTotal, isCheckOut FROM SY_OrderDetail WHERE kvouCode = 'T1'");
        QCOMPARE(line->value(1).toDouble(), 20.0); // as the checkout summed it
        QCOMPARE(line->value(0).toDouble(), 20.0);
        QCOMPARE(line->value(2).toString(), QStringLiteral("y"));
        QVERIFY(waited); // the pricing waited for the checkout
    }

    // A group checked out while another workstation merges a bill (without lines) into it:
    // the merge holds the main bill's row, the checkout waits for it, and then finds the
    // group changed instead of closing it without the new member.
    void groupCheckedOutWhileABillJoins() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        Club club;
        addCheckoutCard({"C1", 500, "02"});
        addBill({"B1", "C1", "", "BD1", true});
        addBill({"B2", "", "", "BD1"});
        addBill({"B3", "", ""});
        addLine({"L1", "B1", "000001", 1, 100});
        HeldRows merging(club.fixture);
        QVERIFY(merging.isOk());
        QVERIFY(merging.run("UPDATE SY_OpenOrder SET MergevouCode = 'BD1' WHERE vouCode = 'B3'"));
        QVERIFY(merging.run("UPDATE SY_OpenOrder SET SubShouPaiCode = 'S03' WHERE vouCode = "
                            "'B1'"));
        auto child = startChild(childArguments("--child", club.fixture, {"B1", "100", "-", "BD1"}));
        QVERIFY(merging.waitForWaiter());
        QVERIFY(merging.commit());
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(child->readAllStandardOutput()),
                 QStringLiteral("账单已变更,请重新结账!"));
        QCOMPARE(count("SY_CheckOrder"), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM SY_OpenOrder WHERE isCheckOut = 'y'"), 0.0);
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 500.0);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return commitChild(args.mid(2));
    if (args.value(1) == QLatin1String("--price-child"))
        return priceChild(args.mid(2));
    TstCocommitConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cocommit_concurrency.moc"
