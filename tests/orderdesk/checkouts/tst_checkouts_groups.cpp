/*
 * Tests merging wristband bills into merge groups and splitting them out again, through MergeBills
 * and SplitBills. Each case opens a fresh TestDatabase, seeds bills with the fixture and locks the
 * bill the checkout works through. It then checks the GroupOutcome (which bill the checkout
 * continues with, and which group number) and the whole table through groupState. Refusal cases
 * take a groupState snapshot before the call and compare it afterwards, which shows that a refused
 * merge or split writes nothing. splitQuestions checks the confirmation texts without a database.
 */
#include "CheckoutsFixture.h"
#include "orderdesk/checkouts/MergeBills.h"
#include "orderdesk/checkouts/SplitBills.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

namespace {

// kClosed is the refusal for a checked-out or cancelled bill, kLocked for a bill locked by another
// user, and kChanged for a bill whose group changed.
const QString kClosed = QStringLiteral("此单已结账或已取消,请刷新!");
const QString kLocked = QStringLiteral("此单有其他用户在操作,暂被锁住!");
const QString kChanged = QStringLiteral("账单已变更,请重新结账!");

// A group "G" of four: main 1001 (wristband 30) with the sub-bills 1002, 1003, 1004
// (wristbands 31, 32, 33); the checkout works through 1001, which it has locked.
void groupOfFour() {
    // The main bill's list holds the sub-bills' wristbands in order. Sub-bills carry the group
    // number but an empty list.
    addGroupBill("1001", "30", "G", true, "31;32;33");
    addGroupBill("1002", "31", "G");
    addGroupBill("1003", "32", "G");
    addGroupBill("1004", "33", "G");
    setBill("1001", "isLock = 'y'");
}

} // namespace

class TstCheckoutsGroups : public QObject {
    Q_OBJECT

private slots:
    void mergeTwoSingleBills() {
        TestDatabase db;
        addGroupBill("1001", "12");
        addGroupBill("1002", "15");
        setBill("1001", "isLock = 'y'");
        const GroupOutcome out = MergeBills({"1001", "", {"1002"}});
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(out.vouCode, QStringLiteral("1001"));
        QVERIFY(out.mergevouCode.startsWith("BD"));
        // Passing the drawn number prints it as "G". The checkout bill becomes the main bill,
        // lists wristband 15 and keeps its lock.
        QCOMPARE(groupState(out.mergevouCode), QStringLiteral("1001:G:y:15:y 1002:G:n::n"));
    }

    void mergeAnotherGroupBringsAllItsBills() {
        TestDatabase db;
        addGroupBill("1001", "12", "G", true, "15");
        addGroupBill("1002", "15", "G");
        addGroupBill("1003", "20", "H", true, "21;22");
        addGroupBill("1004", "21", "H");
        addGroupBill("1005", "22", "H");
        addGroupBill("1006", "40");
        // The checkout was opened on the sub-bill.
        setBill("1002", "isLock = 'y'");
        // The caption names the main bill's wristband 12 even though the checkout runs on sub-bill
        // 1002. The other group H is offered once, through its main bill 1003 with that bill's
        // list. Ungrouped 1006 shows a fixed placeholder as its list.
        const MergeView view = loadMergeView("1002", "G");
        QCOMPARE(view.caption, QStringLiteral("并单结账 - 手牌号：12 子单手牌号：15"));
        QStringList offered;
        for (const MergeCandidate& c : view.candidates)
            offered << c.vouCode + "/" + c.shouPaiCode + "/" + c.subShouPaiCode;
        QCOMPARE(offered, QStringList({"1003/20/21;22", "1006/40/无"}));
        // Merging into an existing group keeps its number, and the main bill's list grows from 15
        // to 15;20;21;22;40. 1003 loses its main flag, and 1004 and 1005 move to G without being
        // named.
        const GroupOutcome out = MergeBills({"1002", "G", {"1003", "1006"}});
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(out.vouCode, QStringLiteral("1002"));
        QCOMPARE(out.mergevouCode, QStringLiteral("G"));
        QCOMPARE(groupState(), QStringLiteral("1001:G:y:15;20;21;22;40:n 1002:G:n::y "
                                              "1003:G:n::n 1004:G:n::n 1005:G:n::n "
                                              "1006:G:n::n"));
    }

    // A bill that cannot be merged stops the whole merge; nothing is written.
    void mergeRefusals_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("checked out") << "isCheckOut = 'y'" << "1003" << kClosed;
        QTest::newRow("cancelled") << "isCancel = 'y'" << "1003" << kClosed;
        QTest::newRow("locked elsewhere") << "isLock = 'y'" << "1003" << kLocked;
        // 1004 is not named in the merge but belongs to group H, which joins whole, so its lock
        // also refuses.
        QTest::newRow("member of the joining group locked") << "isLock = 'y'" << "1004" << kLocked;
        QTest::newRow("joined another group meanwhile") << "MergevouCode = 'X', isMainVouCode = 'n'" << "1006" << kChanged;
        // These rows change the checkout's own sub-bill 1001. The last row locks 1002, which is
        // the main bill of the checkout's group.
        QTest::newRow("checkout's bill closed") << "isCheckOut = 'y'" << "1001" << kClosed;
        QTest::newRow("checkout's group changed") << "MergevouCode = 'X'" << "1001" << kChanged;
        QTest::newRow("main bill locked elsewhere") << "isLock = 'y'" << "1002" << kLocked;
        // clang-format on
    }
    void mergeRefusals() {
        QFETCH(QString, change);
        QFETCH(QString, bill);
        QFETCH(QString, refusal);
        TestDatabase db;
        // The checkout works through the sub-bill 1001 of a group whose main bill is 1002.
        addGroupBill("1001", "15", "G", false);
        addGroupBill("1002", "12", "G", true, "15");
        addGroupBill("1003", "20", "H", true, "21");
        addGroupBill("1004", "21", "H");
        addGroupBill("1006", "40");
        setBill("1001", "isLock = 'y'");
        // The change is applied after the checkout's own lock, so the "locked elsewhere" row for
        // 1001 is not tested.
        setBill(bill, change);
        const QString before = groupState();
        const GroupOutcome out = MergeBills({"1001", "G", {"1006", "1003"}});
        QCOMPARE(out.refusalText(), refusal);
        QCOMPARE(groupState(), before);
    }

    void split_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("continuesWith");
        QTest::addColumn<QString>("group"); // "", "G" or "N" (a new number)
        QTest::addColumn<QString>("state");
        // clang-format off
        QTest::newRow("one sub-bill") << QStringList{"1002"} << "" << "1002" << "" << "1001:G:y:32;33:n 1002::n::y 1003:G:n::n 1004:G:n::n";
        // Splitting the main bill alone dissolves the whole group, and 1001 keeps the lock.
        QTest::newRow("main bill alone") << QStringList{"1001"} << "" << "1001" << "" << "1001::n::y 1002::n::n 1003::n::n 1004::n::n";
        // The main bill keeps group G with only 31. 1003 and 1004 would each be alone, so they
        // leave the group.
        QTest::newRow("two with the main bill")
            << QStringList{"1001", "1002"} << ""
            << "1001"
            << "G"
            << "1001:G:y:31:y 1002:G:n::n 1003::n::n 1004::n::n";
        // `selected` picks 1002 to lead a new group listing 32. The old group keeps 1001 with 33.
        QTest::newRow("two sub-bills, 31 leads")
            << QStringList{"1003", "1002"} << "1002"
            << "1002"
            << "N"
            << "1001:G:y:33:n 1002:N:y:32:y 1003:N:n::n 1004:G:n::n";
        // 1001 would be left alone, so it drops out of the group and loses the lock. The new group
        // is led by 1004.
        QTest::newRow("every sub-bill: the old group dissolves")
            << QStringList{"1002", "1003", "1004"} << "1004"
            << "1004"
            << "N"
            << "1001::n::n 1002:N:n::n 1003:N:n::n 1004:N:y:31;32:y";
        // clang-format on
    }
    void split() {
        QFETCH(QStringList, chosen);
        QFETCH(QString, selected);
        QFETCH(QString, continuesWith);
        QFETCH(QString, group);
        QFETCH(QString, state);
        TestDatabase db;
        groupOfFour();
        const GroupOutcome out = SplitBills({"1001", "G", chosen, selected});
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(out.vouCode, continuesWith);
        if (group == "N")
            QVERIFY(out.mergevouCode.startsWith("BD"));
        else
            QCOMPARE(out.mergevouCode, group);
        QCOMPARE(groupState(), state);
    }

    // With one sub-bill split off, the main bill is left alone too, so both bills end ungrouped
    // and the outcome carries an empty group number.
    void splitLastSubBillDissolvesGroupOfTwo() {
        TestDatabase db;
        addGroupBill("1001", "12", "G", true, "15");
        addGroupBill("1002", "15", "G");
        setBill("1002", "isLock = 'y'");
        const GroupOutcome out = SplitBills({"1002", "G", {"1002"}, ""});
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(out.vouCode, QStringLiteral("1002"));
        QCOMPARE(out.mergevouCode, QString());
        QCOMPARE(groupState(), QStringLiteral("1001::n::n 1002::n::y"));
    }

    void splitRefusals_data() {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("nothing chosen") << "" << "" << QStringList{} << "请添加需要拆分结账的手牌号!";
        // At least one bill must stay behind, so choosing all four is refused before any bill is
        // checked.
        QTest::newRow("every bill chosen") << "" << "" << QStringList{"1001", "1002", "1003", "1004"} << "拆分结账需保留至少剩余一个手牌";
        QTest::newRow("a bill of the group locked elsewhere") << "1004" << "isLock = 'y'" << QStringList{"1002"} << kLocked;
        QTest::newRow("chosen bill left the group meanwhile") << "1002" << "MergevouCode = ''" << QStringList{"1002"} << kChanged;
        // In a split, a chosen bill that was checked out gives kChanged, while in a merge a
        // checked-out bill gives kClosed.
        QTest::newRow("chosen bill checked out meanwhile") << "1003" << "isCheckOut = 'y'" << QStringList{"1003"} << kChanged;
        QTest::newRow("checkout's bill closed") << "1001" << "isCancel = 'y'" << QStringList{"1002"} << kClosed;
        // clang-format on
    }
    void splitRefusals() {
        QFETCH(QString, bill);
        QFETCH(QString, change);
        QFETCH(QStringList, chosen);
        QFETCH(QString, refusal);
        TestDatabase db;
        groupOfFour();
        if (!bill.isEmpty())
            setBill(bill, change);
        const QString before = groupState();
        const GroupOutcome out = SplitBills({"1001", "G", chosen, ""});
        QCOMPARE(out.refusalText(), refusal);
        QCOMPARE(groupState(), before);
    }

    // splitCaseOf takes the number of chosen bills and whether the main bill is among them. Only
    // the sub-bill questions quote the wristband in brackets.
    void splitQuestions() {
        QCOMPARE(splitQuestion(splitCaseOf(1, false), "31"),
                 QStringLiteral("拆分后手牌号[31]将先独立结帐,确定拆分吗？"));
        QCOMPARE(splitQuestion(splitCaseOf(1, true), "30"),
                 QStringLiteral("拆分主单后,所有子单将独立结帐,确定要拆分吗？"));
        QCOMPARE(splitQuestion(splitCaseOf(3, true), "30"),
                 QStringLiteral("拆分主单先结账后,剩下的手牌将独立结帐,确定要拆分吗？"));
        QCOMPARE(splitQuestion(splitCaseOf(2, false), "31"),
                 QStringLiteral("拆分出的多个手牌号将重新并单结帐,主手牌号为[31],确定拆分吗？"));
    }
};

QTEST_GUILESS_MAIN(TstCheckoutsGroups)
#include "tst_checkouts_groups.moc"
