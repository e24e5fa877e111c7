/*
 * Drives the checkout's dialogs and its checked-out page against seeded bills: merge, split, item
 * drill-down, deposit list and the reversal page. Each dialog except one is obtained through the
 * screen catalogue's factories, so registerCheckoutScreens must run before any test.
 * ScriptedMessages captures every message box and supplies the answers, and the small list helpers
 * read and select rows in the dialogs' table widgets by bill number. Tests check both what the
 * widgets show and the bill and group state written to the database afterwards.
 */
#include "CheckoutsFixture.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "orderdesk/checkouts/CheckedOutQueryPanel.h"
#include "orderdesk/checkouts/CheckoutScreens.h"
#include "orderdesk/checkouts/TSY_BingDanDlg.h"
#include "orderdesk/checkouts/TSY_ChaiDanDlg.h"
#include "orderdesk/checkouts/TSY_ItemDetailDlg.h"
#include "orderdesk/checkouts/TSY_TheCheckOutfrm.h"
#include "orderdesk/checkouts/TSY_YaJinDetailDlg.h"
#include "shell/ScreenCatalogue.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

namespace {

using test::shoot;

// A bill dialog made through the registry, as the checkout makes it.
std::unique_ptr<QDialog> billDialog(const char* className, const QVariantMap& inputs) {
    // Returns null when no factory is registered under the class name, and each test checks for
    // that with QVERIFY; the caller owns the dialog it gets.
    const auto factory =
        shell::ScreenCatalogue::instance().billDialogFactory(QString::fromLatin1(className));
    return std::unique_ptr<QDialog>(factory ? factory(nullptr, inputs) : nullptr);
}

// Formats each row as "bill/second column/third column" so that a whole list can be compared in
// one step.
QStringList rows(const QTableWidget* list) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->item(r, 0)->text() + "/" + list->item(r, 1)->text() + "/" +
                   list->item(r, 2)->text();
    return out;
}

// Makes the last row whose first column equals the bill current, using column 1; if no row
// matches, the selection stays as it was.
void select(QTableWidget* list, const QString& bill) {
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->text() == bill)
            list->setCurrentCell(r, 1);
}

// Reads the grid model's horizontal header texts, i.e. the columns the grid actually shows, in
// display order.
QStringList shownColumns(const framework::DataGrid* grid) {
    QStringList out;
    const auto* m = grid->dataModel();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class TstCheckoutsScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCheckoutScreens(); }

    void mergeDialog() {
        TestDatabase fixture;
        addGroupBill("1001", "12");
        addGroupBill("1002", "15");
        // 1003 leads group H holding wristbands 21 and 22, so members 1004 and 1005 are expected
        // to show only through their main bill and not as rows of their own.
        addGroupBill("1003", "20", "H", true, "21;22");
        addGroupBill("1004", "21", "H");
        addGroupBill("1005", "22", "H");
        // The bill being checked out is locked, as when the checkout already holds it.
        setBill("1001", "isLock = 'y'");
        ScriptedMessages msgs;
        auto dlg =
            billDialog("TSY_BingDanDlg", {{"CheckVouCode", "1001"}, {"CheckMergevouCode", ""}});
        QVERIFY(dlg);
        auto* merge = qobject_cast<TSY_BingDanDlg*>(dlg.get());
        merge->show();
        QCOMPARE(merge->windowTitle(), QStringLiteral("并单结账 - 手牌号：12"));
        // Group H appears only as its main 1003 with its wristbands, and 1002, which has no group,
        // shows "无" in that column.
        QCOMPARE(rows(merge->mtKD), QStringList({"1003/20/21;22", "1002/15/无"}));
        merge->btnOK->click(); // nothing chosen: nothing happens
        QVERIFY(msgs.shown().empty());
        select(merge->mtKD, "1003");
        merge->btnAdd->click();
        select(merge->mtKD, "1002");
        merge->btnAdd->click();
        // Both candidates have moved to the chosen list, leaving the available list empty; the
        // remove and re-add that follow check that a bill can go back and forth.
        QCOMPARE(merge->mtKD->rowCount(), 0);
        select(merge->mtBD, "1002");
        merge->btnDel->click();
        select(merge->mtKD, "1002");
        merge->btnAdd->click();
        QCOMPARE(rows(merge->mtBD), QStringList({"1003/20/21;22", "1002/15/无"}));
        shoot(*merge, "TSY_BingDanDlg");
        // Declining the confirmation must write nothing, and this is checked through 1002's empty
        // MergevouCode.
        msgs.answer(false);
        merge->btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("并单成功后,主单将支付所有子单的消费金额!"));
        QCOMPARE(billField("1002", "MergevouCode"), QString());
        merge->btnOK->click();
        QCOMPARE(merge->result(), int(QDialog::Accepted));
        const QString group = merge->property("ResultMergevouCode").toString();
        QVERIFY(group.startsWith("BD"));
        // 1001 ends up holding every wristband (20;21;22 from group H, then 15), and 1004 and 1005
        // are carried into the new group along with their main bill 1003.
        QCOMPARE(groupState(group), QStringLiteral("1001:G:y:20;21;22;15:y 1002:G:n::n "
                                                   "1003:G:n::n 1004:G:n::n 1005:G:n::n"));
    }

    void mergeRefusedKeepsDialogOpen() {
        TestDatabase fixture;
        addGroupBill("1001", "12");
        addGroupBill("1002", "15");
        ScriptedMessages msgs;
        // Built directly, not through the factory, so the bill is set on its field before show
        // loads the lists.
        TSY_BingDanDlg merge;
        merge.BillVouCode = "1001";
        merge.show();
        select(merge.mtKD, "1002");
        merge.btnAdd->click();
        // The lock is taken after 1002 has been chosen, so the refusal only appears when OK is
        // pressed.
        setBill("1002", "isLock = 'y'");
        merge.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("此单有其他用户在操作,暂被锁住!"));
        QVERIFY(merge.isVisible());
        // After the refusal the lists are reloaded, which clears the chosen list, and 1001 stays
        // out of any group.
        QCOMPARE(merge.mtBD->rowCount(), 0); // the lists are read again
        QCOMPARE(billField("1001", "MergevouCode"), QString());
    }

    void splitDialog() {
        TestDatabase fixture;
        addGroupBill("1001", "30", "G", true, "31;32");
        addGroupBill("1002", "31", "G");
        addGroupBill("1003", "32", "G");
        setBill("1001", "isLock = 'y'");
        ScriptedMessages msgs;
        auto dlg =
            billDialog("TSY_ChaiDanDlg", {{"CheckVouCode", "1001"}, {"CheckMergevouCode", "G"}});
        auto* split = qobject_cast<TSY_ChaiDanDlg*>(dlg.get());
        QVERIFY(split);
        split->show();
        QCOMPARE(split->windowTitle(), QStringLiteral(" 拆单结账 -并单单号：G"));
        // The third column marks the group's main bill, and the main bill's wristband cell is
        // painted red.
        QCOMPARE(rows(split->mtKD), QStringList({"1001/30/是", "1002/31/否", "1003/32/否"}));
        QCOMPARE(split->mtKD->item(0, 1)->foreground().color(), QColor(Qt::red));
        split->btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请添加需要拆分结账的手牌号!"));
        select(split->mtKD, "1001");
        split->btnAdd->click();
        // MainMoved follows whether the main bill is in the chosen list: it is set on add and
        // cleared again on remove.
        QVERIFY(split->MainMoved);
        select(split->mtCD, "1001");
        split->btnDel->click();
        QVERIFY(!split->MainMoved);
        for (const char* bill : {"1003", "1002"}) {
            select(split->mtKD, bill);
            split->btnAdd->click();
        }
        select(split->mtKD, "1001");
        split->btnAdd->click();
        // With 1002 and 1003 already moved, moving 1001 as well would empty the group, so the move
        // is refused and one row stays behind.
        QCOMPARE(msgs.lastText(), QStringLiteral("拆分结账需保留至少剩余一个手牌"));
        QCOMPARE(split->mtKD->rowCount(), 1);
        // 1002 is made current in the chosen list, and the confirmation that follows names its
        // wristband 31 as the new main.
        select(split->mtCD, "1002");
        shoot(*split, "TSY_ChaiDanDlg");
        split->btnOK->click();
        QCOMPARE(msgs.lastText(),
                 QStringLiteral("拆分出的多个手牌号将重新并单结帐,主手牌号为[31],确定拆分吗？"));
        QCOMPARE(split->result(), int(QDialog::Accepted));
        QCOMPARE(split->property("ResultVouCode").toString(), QStringLiteral("1002"));
        const QString group = split->property("ResultMergevouCode").toString();
        QVERIFY(group.startsWith("BD"));
        // 1001 is left alone with no group, while 1002 leads the split-off group holding 1003's
        // wristband 32.
        QCOMPARE(groupState(), QStringLiteral("1001::n::n 1002:N:y:32:y 1003:N:n::n"));
    }

    void itemDetailDialog() {
        TestDatabase fixture;
        addGroupBill("1001", "12", "G", true, "15");
        addGroupBill("1002", "15", "G");
        addLine({"L1", "1001", "D", 8, 2, 10, 1, "会员价", "n", "n", "isDiscount = 'y'"});
        addLine({"L2", "1002", "E", 18, 1, 20, 0.9, "卡折扣", "n", "n", "isDiscount = 'y'"});
        // The memo is an empty string, so in ZkMoney mode this line is not listed and the grid
        // shows 2 rows.
        addLine({"L3", "1002", "F", 30, 1, 30, 1, QString("")});
        auto dlg = billDialog(
            "TSY_ItemDetailDlg",
            {{"DetailMode", "ZkMoney"}, {"CheckVouCode", "1001"}, {"CheckMergevouCode", "G"}});
        auto* detail = qobject_cast<TSY_ItemDetailDlg*>(dlg.get());
        QVERIFY(detail);
        detail->show();
        QCOMPARE(detail->windowTitle(), QStringLiteral("已优惠项目金额"));
        QCOMPARE(detail->qryItemDetail->rowCount(), 2);
        QCOMPARE(shownColumns(detail->gridDetail),
                 QStringList({"项目名称", "单位", "原单价", "现单价", "数量", "折扣率", "项目金额",
                              "优惠后金额", "优惠金额", "优惠原因"}));
        // The discount is the list amount minus the charged amount on each line: 2 × 10 − 2 × 8 =
        // 4 on L1 and 20 − 18 × 0.9 = 3.8 on L2, 7.8 in all.
        QCOMPARE(detail->qryItemDetail->sum("zkTotal"), 20.0 - 16.0 + 20.0 - 16.2);
        shoot(*detail, "TSY_ItemDetailDlg");
    }

    void depositDialog() {
        TestDatabase fixture;
        addGroupBill("1001", "12", "G", true, "15");
        addGroupBill("1002", "15", "G");
        addGroupBill("1003", "17");
        addDeposit("YJ1", "1001", {{"Cash", 100}, {"WX", 50}});
        addDeposit("YJ2", "1002", {{"Cash", 200}});
        // 1003 lies outside group G, so its deposit of 300 must not appear.
        addDeposit("YJ3", "1003", {{"Cash", 300}});
        auto dlg = billDialog("TSY_YaJinDetailDlg",
                              {{"CheckVouCode", "1002"}, {"CheckMergevouCode", "G"}});
        auto* deposits = qobject_cast<TSY_YaJinDetailDlg*>(dlg.get());
        QVERIFY(deposits);
        deposits->show();
        QCOMPARE(deposits->windowTitle(), QStringLiteral("已收押金"));
        QCOMPARE(deposits->qryYaJin->rowCount(), 2);
        // Asking from member 1002 still lists the whole group's deposits: YJ1's 100 + 50 plus
        // YJ2's 200 gives 350.
        QCOMPARE(deposits->qryYaJin->sum("CheckoutMoney"), 350.0);
        QCOMPARE(deposits->qryYaJin->text("ShouPaiCode"), QStringLiteral("12"));
        QCOMPARE(deposits->qryYaJinDetail->rowCount(), 2);
        QCOMPARE(deposits->qryYaJinDetail->text("CheckoutTypeName"), QStringLiteral("现金"));
        shoot(*deposits, "TSY_YaJinDetailDlg");
        // Moving to the second deposit reloads the payment rows for YJ2 alone, which is the single
        // 200 in cash.
        QVERIFY(deposits->qryYaJin->next());
        QCOMPARE(deposits->qryYaJinDetail->rowCount(), 1);
        QCOMPARE(deposits->qryYaJinDetail->number("CheckOutMoney"), 200.0);
    }

    void checkedOutPage() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        FixedRights rights;
        // With the clock fixed at 20:00 on 12 December, the page's default date range is that day,
        // and JZ0 on the 11th is left out.
        FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(20, 0)));
        ScriptedMessages msgs;
        bool ended = false;
        // The handler records a program end instead of performing it, and the previous handler is
        // put back at the end of the test.
        const auto previous = setProgramEndHandler([&] { ended = true; });
        addGroupBill("B1", "11", "M", true, "12");
        addGroupBill("B2", "12", "M");
        seedCardType({.CardTypeCode = "01", .CardTypeName = "金卡"});
        seedMember({.CardCode = "C1", .ChipCode = "XC1", .MemberName = "王芳", .CardStatus = "1"});
        setBill("B1",
                "CardCode = 'C1', MemberName = '王芳', MemberType = '1', CardTypeCode = '01'");
        addGroupBill("B3", "", {}, false, {}, "CS");
        addGroupBill("B4", "14");
        // The last argument ties each line to its checkout: L1 and L2 belong to JZ1 and L3 to JZ2.
        addLine({"L1", "B1", "D", 10, 1, 10, 1, QVariant(), "n", "n", "isDiscount = 'n'", "JZ1"});
        addLine({"L2", "B2", "D", 10, 2, 10, 1, QVariant(), "n", "n", "isDiscount = 'n'", "JZ1"});
        addLine({"L3", "B3", "E", 5, 1, 5, 1, QVariant(), "n", "n", "isDiscount = 'n'", "JZ2"});
        addDeposit("YJ1", "B1", {{"Cash", 50}}, "JZ1");
        addCheckout("JZ1", "B1", QDateTime(QDate(2026, 12, 12), QTime(10, 0)), 30, {{"Cash", 30}});
        addCheckout("JZ2", "B3", QDateTime(QDate(2026, 12, 12), QTime(11, 0)), 5, {{"WX", 5}});
        addCheckout("JZ0", "B4", QDateTime(QDate(2026, 12, 11), QTime(11, 0)), 5, {{"Cash", 5}});
        TSY_TheCheckOutfrm page;
        page.resize(1280, 720);
        page.show();
        QVERIFY(page.actFanShen->isVisible());
        QCOMPARE(page.actFanShen->text(), QStringLiteral("反结账"));
        for (QAction* a : {page.actInset, page.actEdit, page.actDelete, page.actSave,
                           page.actCancel, page.actShenHe})
            QVERIFY(!a->isVisible());
        // Today's checkouts, newest number first.
        QCOMPARE(page.MainData->rowCount(), 2);
        // JZ2 is a shop sale ("CS"), so its detail grid leads with the item name, has no deposits
        // to show and lists a WeChat payment.
        QCOMPARE(page.MainData->text("vouCode"), QStringLiteral("JZ2"));
        QCOMPARE(page.MainData->text("vouType"), QStringLiteral("CS"));
        QCOMPARE(shownColumns(page.gridOrderDetail).first(), QStringLiteral("项目名称"));
        QVERIFY(page.boxCheckYaJin->isHidden());
        QCOMPARE(page.qryCheckOrderDetail->text("CheckoutTypeName"), QStringLiteral("微信支付"));

        // What a reversal would change: the checkouts, their rows and the closed bills.
        const auto counts = [] {
            QStringList out;
            for (const char* sql :
                 {"SELECT COUNT(*) FROM SY_CheckOrder", "SELECT COUNT(*) FROM SY_CheckDetail",
                  "SELECT COUNT(*) FROM SY_OpenOrder WHERE isCheckOut = 'y'",
                  "SELECT COUNT(*) FROM SY_OrderDetail WHERE isCheckOut = 'y'",
                  "SELECT COUNT(*) FROM SY_OrderDeposita WHERE isCheckout = 'y'"})
                out << db::scalar(QString::fromLatin1(sql)).toString();
            return out.join(',');
        };
        const QString before = counts();
        page.actFanShen->trigger();
        // A shop-sale checkout may not be reversed, and the refusal leaves the counts unchanged.
        QCOMPARE(msgs.lastText(), QStringLiteral("超市销售不允许反结账!"));

        QVERIFY(page.MainData->next());
        QCOMPARE(page.MainData->text("vouCode"), QStringLiteral("JZ1"));
        // JZ1 covers a bill group, so its detail grid leads with the bill number, lists L1 and L2
        // from both bills and shows the 50 deposit.
        QCOMPARE(shownColumns(page.gridOrderDetail).first(), QStringLiteral("开单单号"));
        QCOMPARE(page.qryOrderDetail->rowCount(), 2);
        QVERIFY(!page.boxCheckYaJin->isHidden());
        QCOMPARE(page.qryCheckYaJin->number("CheckoutMoney"), 50.0);
        QCOMPARE(page.MainData->text("MemberName"), QStringLiteral("王芳"));
        // Member, member type and card type names are resolved through joins to the bill's codes.
        QCOMPARE(page.MainData->text("MemberTypeName"), QStringLiteral("储值卡"));
        QCOMPARE(page.MainData->text("CardTypeName"), QStringLiteral("金卡"));
        // Reversing JZ1 here raises no message, does not end the program and changes no count.
        const size_t shown = msgs.shown().size();
        page.actFanShen->trigger();
        QCOMPARE(msgs.shown().size(), shown);
        QVERIFY(!ended);
        QCOMPARE(counts(), before);
        shoot(page, "TSY_TheCheckOutfrm");

        // An empty list reads the business date only.
        page.queryPanel->edtStartDate->setDate(QDate(2026, 12, 1));
        page.queryPanel->edtEndDate->setDate(QDate(2026, 12, 1));
        // The chosen range holds no checkout, so both grids come back empty, and a reversal with
        // no current row does nothing.
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 0);
        QCOMPARE(page.qryOrderDetail->rowCount(), 0);
        page.actFanShen->trigger();
        QCOMPARE(msgs.shown().size(), shown);
        setProgramEndHandler(previous);
    }
};

// The page and its dialogs are widgets, so a full GUI application is needed.
QTEST_MAIN(TstCheckoutsScreens)
#include "tst_checkouts_screens.moc"
