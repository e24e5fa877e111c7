#include "../../frontdesk/lines/OrderingFixtures.h"
#include "db/LikePattern.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/numbers/NumberEdit.h"
#include "orderdesk/ordering/ItemSearch.h"
#include "orderdesk/ordering/TSY_ItemXDDlg.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/ShopSale.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

using test::shoot;

// A clerk whose role may order but neither cancel nor give nor edit prices.
void addClerk() {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled, isItemXiaDan, isItemCancel, "
                "isItemGive, isEditPrice) VALUES ('R9', '前台', 'n', 'y', 'n', 'n', 'n')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled) VALUES ('clerk', "
                "'前台一', 'R9', 'n', 'n')");
}

// The goods of the venue fixture under two types, with a unit and a bound gift.
void seedGoods() {
    test::seedVenues();
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '个')");
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES ('02', "
                "'饮品', 2)");
    db::execute("UPDATE Sp_ItemType SET OrderID = 1 WHERE ItemTypeCode = '01'");
    db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'CD01'");
    db::execute("UPDATE Sp_ItemDetail SET isGive = 'y', isSaleTc = 'y', isEditPrice = 'y' WHERE "
                "ItemCode = 'G1'");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, mnemonicCode, "
                "UnitCode, price, CbPrice, isJRKC, isPriceRule, isStop) VALUES ('02', 'K10', "
                "'可乐', 'KL', '01', 6, 2, 'n', 'n', 'n'), ('02', 'K1_', '可乐_大', 'KLD', '01', "
                "9, 3, 'n', 'n', 'n')");
    test::bindItem("G1", "G2", 1);
    // The test workstation has no store set: its stock rows are those of the empty store.
    db::execute("UPDATE Sp_stock SET storeCode = ''");
}

struct ScreenFixture {
    test::TestDatabase db;
    TPubDM dm;
    ScreenFixture(const QString& user = "admin") {
        seedGoods();
        addClerk();
        dm.openLogin(user);
        test::addBill("B1", "S001");
    }
};

QStringList column(framework::DataSet* ds, const QString& field) {
    QStringList out;
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->valueAt(r, ds->fieldIndex(field)).toString().trimmed();
    return out;
}

// The background the line grid's delegate gives a row when it is not selected.
QColor lineBackground(TSY_ItemXDDlg& dlg, int row) {
    struct Probe : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    QStyleOptionViewItem option;
    option.state = QStyle::State_Enabled;
    const QModelIndex index = dlg.gridLines->model()->index(row, 1);
    auto* delegate =
        static_cast<Probe*>(static_cast<QStyledItemDelegate*>(dlg.gridLines->itemDelegate()));
    delegate->initStyleOption(&option, index);
    return option.backgroundBrush.color();
}

bool selectLine(TSY_ItemXDDlg& dlg, const QString& item) {
    return dlg.qryOrderDetail->locate("ItemCode", item);
}

} // namespace

class TstOrderingScreens : public QObject {
    Q_OBJECT

private slots:
    // The LIKE pattern of the search matches % and _ only as themselves.
    void likePattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        // clang-format off
        QTest::newRow("plain") << "KL" << "KL%";
        QTest::newRow("percent") << "5%" << "5\\%%";
        QTest::newRow("underscore") << "K1_" << "K1\\_%";
        QTest::newRow("escape char") << "A\\" << "A\\\\%";
        QTest::newRow("bang") << "A!" << "A!%";
        // clang-format on
    }
    void likePattern() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(db::likePrefix(text), pattern);
    }

    // Ordering on a bill: lists, the item list's add with its gift, the search's paths, the
    // enabling by line, the pale-blue timed row and the timing panel.
    void orderingMode() {
        ScreenFixture f;
        ScriptedMessages boxes;
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        dlg.pickVenue = [] { return std::optional<TSY_ItemXDDlg::PickedVenue>({"V2", "2号场"}); };
        dlg.resize(1100, 720);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("项目下单 - 开单单号：B1"));
        QCOMPARE(column(dlg.qryBills, "ShouPaiCode"), QStringList{"S001"});
        QCOMPARE(column(dlg.qryItemType, "ItemTypeCode"), QStringList({"01", "02"}));
        QCOMPARE(column(dlg.qryItemDetail, "ItemCode"),
                 QStringList({"CD01", "G1", "G2", "G3", "T1"}));
        QVERIFY(!dlg.btnOK->isEnabled()); // no checkout dialog registered
        QVERIFY(dlg.qryOrderDetail->isEmpty());
        QVERIFY(dlg.btnXGSL->isEnabled());
        QVERIFY(!dlg.btnZS->isEnabled());
        QVERIFY(dlg.btnJianDan->isEnabled());

        // F3 on G1 with quantity 2: the line and its bound gift.
        QVERIFY(dlg.qryItemDetail->locate("ItemCode", "G1"));
        dlg.edtNum->setValue(2);
        QTest::keyClick(&dlg, Qt::Key_F3);
        QCOMPARE(column(dlg.qryOrderDetail, "ItemCode"), QStringList({"G1", "G2"}));
        QCOMPARE(column(dlg.qryOrderDetail, "isGive"), QStringList({"n", "y"}));
        QVERIFY(dlg.qryOrderDetail->field("isGive").isFlag()); // a check box in the grid
        QCOMPARE(dlg.edtNum->text(), QStringLiteral("1"));
        QVERIFY(dlg.edtItemCode->hasFocus() || !dlg.isActiveWindow());

        // The search: one hit adds without gifts; the venue item takes the picked venue.
        dlg.edtItemCode->setText("CD0");
        dlg.edtItemCodeButtonClick();
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 3);
        QVERIFY(dlg.edtItemCode->text().isEmpty());
        QCOMPARE(test::venueField("V2", "vouCode"), QString("B1"));
        // Nothing found: the search says so and leaves the text selected, so that the next
        // search typed replaces it; F2 selects what the box holds again.
        dlg.edtItemCode->setText("ZZZ");
        QTest::keyClick(dlg.edtItemCode, Qt::Key_Return);
        QCOMPARE(boxes.texts(), QStringList{"没有编码、名称或助记码以[ZZZ]开头的项目!"});
        QCOMPARE(dlg.edtItemCode->selectedText(), QString("ZZZ"));
        dlg.edtItemCode->deselect();
        QTest::keyClick(dlg.edtItemCode, Qt::Key_F2);
        QTest::keyClicks(dlg.edtItemCode, "ZZ");
        QCOMPARE(dlg.edtItemCode->text(), QString("ZZ"));
        boxes.clear();
        // '_' matches only itself: "K1_" finds the one item, not K10.
        dlg.edtItemCode->setText("K1_");
        dlg.edtItemCodeButtonClick();
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 4);
        QVERIFY(selectLine(dlg, "K1_"));
        // Several hits drop a list down; the code chosen from it adds on Enter.
        dlg.edtItemCode->setText("K");
        dlg.edtItemCodeButtonClick();
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 4);
        QCOMPARE(dlg.qrySearch->rowCount(), 2);
        // Latin letters match in either case, on both engines.
        dlg.edtItemCode->setText("kl");
        dlg.edtItemCodeButtonClick();
        QStringList found = column(dlg.qrySearch, "ItemCode");
        found.sort();
        QCOMPARE(found, QStringList({"K10", "K1_"}));
        dlg.edtItemCode->setText("K10");
        dlg.edtItemCodeButtonClick();
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 5);

        // Enabling follows the line.
        QVERIFY(selectLine(dlg, "G1"));
        QVERIFY(dlg.btnZS->isEnabled());
        QVERIFY(dlg.btnXSY->isEnabled());
        QVERIFY(dlg.btnXGDJ->isEnabled());
        QVERIFY(!dlg.btnXGCD->isEnabled());
        QVERIFY(!dlg.pnlTiming->isVisible());
        QVERIFY(selectLine(dlg, "G2"));
        QVERIFY(dlg.btnQXZS->isEnabled());
        QVERIFY(!dlg.btnXGDJ->isEnabled());
        QVERIFY(selectLine(dlg, "CD01"));
        QVERIFY(!dlg.btnXGSL->isEnabled());
        QVERIFY(dlg.btnXGCD->isEnabled());
        QVERIFY(dlg.pnlTiming->isVisible());
        QCOMPARE(dlg.lblBegTime->text().size(), 5);
        // The timed row is pale blue, the others keep the grid's colours.
        QCOMPARE(lineBackground(dlg, dlg.qryOrderDetail->currentRow()), QColor(244, 244, 255));
        QVERIFY(selectLine(dlg, "G1"));
        QVERIFY(lineBackground(dlg, dlg.qryOrderDetail->currentRow()) != QColor(244, 244, 255));
        QVERIFY(selectLine(dlg, "CD01"));
        shoot(&dlg, "TSY_ItemXDDlg");
        QVERIFY(boxes.texts().isEmpty());

        // End the timing: the panel shows the end, the venue is free again.
        dlg.btnEndTimeClick();
        QVERIFY(selectLine(dlg, "CD01"));
        QCOMPARE(dlg.lblEndTime->text().size(), 5);
        QVERIFY(!dlg.btnEndTime->isEnabled());
        QCOMPARE(test::venueField("V2", "Status"), QString("KX"));
    }

    // A stocked item the workstation's store has no stock row of is refused on every add path
    // (F3, search + Enter, double-click) with one line naming the item and the store.
    void stockedItemWithoutStockRowSaysWhy() {
        ScreenFixture f;
        ScriptedMessages boxes;
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QString why = QStringLiteral("项目[G3 球拍]计入库存,本机未设置对应仓库,不能下单!");
        QVERIFY(dlg.qryItemDetail->locate("ItemCode", "G3"));
        QTest::keyClick(&dlg, Qt::Key_F3);
        QCOMPARE(boxes.texts(), QStringList{why});
        QTest::keyClicks(dlg.edtItemCode, "G3");
        QTest::keyClick(dlg.edtItemCode, Qt::Key_Return);
        QCOMPARE(boxes.texts(), QStringList({why, why}));
        QVERIFY(dlg.qryItemDetail->locate("ItemCode", "G3"));
        const QRect cell = dlg.gridItems->visualRect(
            dlg.gridItems->model()->index(dlg.qryItemDetail->currentRow(), 1));
        QTest::mouseClick(dlg.gridItems->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dlg.gridItems->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(boxes.texts(), QStringList({why, why, why}));
        QVERIFY(dlg.qryOrderDetail->isEmpty());
        QCOMPARE(test::rowCount("SY_OrderDetail"), 0);
        // G2 has a stock row of the (empty) store: it is added without a word.
        QVERIFY(dlg.qryItemDetail->locate("ItemCode", "G2"));
        QTest::keyClick(&dlg, Qt::Key_F3);
        QCOMPARE(boxes.texts().size(), 3);
        QCOMPARE(column(dlg.qryOrderDetail, "ItemCode"), QStringList{"G2"});
    }

    // Line actions of a clerk: a cancel needs the supervisor (who becomes the cancelling
    // user, without a reason); a price change needs the right; the prompts feed the actions.
    void clerkActions() {
        ScreenFixture f("clerk");
        db::execute("UPDATE Sys_iniSet SET iniValue = '1' WHERE iniCode = '100100'");
        test::addLine({.kvouCode = "X1", .vouCode = "B1", .ItemCode = "G1", .price = 5});
        test::addLine({.kvouCode = "X2",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .price = 5,
                       .created = "2026-12-12 10:01:00"});
        ScriptedMessages boxes;
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        QStringList approvals;
        QString approver;
        dlg.requestApproval = [&](const QString& mode) {
            approvals << mode;
            return approver;
        };
        dlg.pickRow = [](const QString&, const QStringList&) {
            return std::optional<QStringList>({"01", "点错"});
        };
        QString typed = "3";
        dlg.promptInput = [&](const QString&) { return std::optional<QString>(typed); };
        dlg.show();
        QVERIFY(selectLine(dlg, "G1"));
        QTest::keyClick(&dlg, Qt::Key_F4); // the supervisor refuses
        QCOMPARE(approvals, QStringList{"ItemCancel"});
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 2);
        approver = "boss";
        QTest::keyClick(&dlg, Qt::Key_F4);
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 1);
        QCOMPARE(test::lineField("X1", "CancelUser").toString(), QString("boss"));
        QCOMPARE(test::lineField("X1", "CancelReasonCode").toString(), QString());

        dlg.btnXGSLClick();
        QCOMPARE(test::lineField("X2", "number").toDouble(), 3.0);
        typed = "abc"; // not a number: refused by name, nothing written
        dlg.btnXGSLClick();
        QCOMPARE(test::lineField("X2", "number").toDouble(), 3.0);
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("[数量]中输入的[abc]不是有效的数值,请重新输入!")});
        dlg.btnXGDJClick();
        QCOMPARE(boxes.lastText(), QString("没有此功能的操作权限!"));
        QCOMPARE(test::lineField("X2", "price").toDouble(), 5.0);
        // A gift needs the supervisor too; the approving user gives it, without a reason.
        db::execute("UPDATE Sys_iniSet SET iniValue = '1' WHERE iniCode = '100120'");
        approver.clear();
        dlg.btnZSClick();
        QCOMPARE(approvals, QStringList({"ItemCancel", "ItemCancel", "ItemGive"}));
        QCOMPARE(test::lineField("X2", "isGive").toString(), QString("n"));
        approver = "boss2";
        dlg.btnZSClick();
        QCOMPARE(test::lineField("X2", "GiveUser").toString(), QString("boss2"));
        QCOMPARE(test::lineField("X2", "GiveReasonCode").toString(), QString());
        QVERIFY(dlg.btnQXZS->isEnabled());
        QVERIFY(!dlg.btnXGDJ->isEnabled()); // a given line's price is not edited
        typed = "少冰";
        dlg.btnXGBZClick();
        QCOMPARE(test::lineField("X2", "Memo").toString(), QString("少冰"));

        // A line checked out meanwhile: the action refuses and the list is read again.
        db::execute("UPDATE SY_OrderDetail SET isCheckOut = 'y' WHERE kvouCode = 'X2'");
        typed = "7";
        dlg.btnXGSLClick();
        QCOMPARE(boxes.lastText(), QString("此项目已减单或已结账,请刷新!"));
    }

    // 修改数量 and 修改单价 read the typed text by the one parse of typed numbers: only a plain
    // decimal number within range reaches the line, on either engine.
    void typedQuantityAndPrice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quantityRefusal"); // empty: written
        QTest::addColumn<QString>("priceRefusal");
        QTest::addColumn<double>("value");
        const auto notNumber = [](const char* field, const QString& text) {
            return QStringLiteral("[%1]中输入的[%2]不是有效的数值,请重新输入!")
                .arg(QString::fromUtf8(field), text);
        };
        for (const char* text : {"nan", "inf", "-inf", "1e308", "1e12", "7e", "0x10", "1,5"})
            QTest::newRow(text) << QString(text) << notNumber("数量", text)
                                << notNumber("单价", text) << 0.0;
        // clang-format off
        QTest::newRow("0.005") << "0.005" << "[数量]最多只能有2位小数,请重新输入!" << "[单价]最多只能有2位小数,请重新输入!" << 0.0;
        QTest::newRow("twelve digits")
            << "1000000000000"
            << "[数量]只能在-9999999.99到9999999.99之间,请重新输入!"
            << "[单价]只能在-999999999.99到999999999.99之间,请重新输入!" << 0.0;
        QTest::newRow(" 7 ") << " 7 " << QString() << QString() << 7.0;
        QTest::newRow("full-width digits") << QStringLiteral("\uFF18\uFF0E\uFF15") << QString() << QString() << 8.5;
        // clang-format on
    }
    void typedQuantityAndPrice() {
        QFETCH(QString, typed);
        QFETCH(QString, quantityRefusal);
        QFETCH(QString, priceRefusal);
        QFETCH(double, value);
        ScreenFixture f;
        db::execute("UPDATE Sp_ItemDetail SET isEditPrice = 'y' WHERE ItemCode = 'G1'");
        test::addLine(
            {.kvouCode = "X1", .vouCode = "B1", .ItemCode = "G1", .number = 2, .price = 5});
        ScriptedMessages boxes;
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        dlg.promptInput = [&](const QString&) { return std::optional<QString>(typed); };
        dlg.show();
        QVERIFY(selectLine(dlg, "G1"));
        dlg.btnXGSLClick();
        QVERIFY(selectLine(dlg, "G1"));
        dlg.btnXGDJClick();
        const QStringList refusals = QStringList{quantityRefusal, priceRefusal}.filter(
            QRegularExpression(QStringLiteral(".")));
        QCOMPARE(boxes.texts(), refusals);
        QCOMPARE(test::lineField("X1", "number").toDouble(),
                 quantityRefusal.isEmpty() ? value : 2.0);
        QCOMPARE(test::lineField("X1", "price").toDouble(), priceRefusal.isEmpty() ? value : 5.0);
        QVERIFY(!test::lineField("X1", "MoneyTotal").isNull());
    }

    // The quantity box of an add is read by the same parse: what is typed is ordered as typed
    // or refused with its message, and an add whose amount would not fit the money column
    // writes nothing.
    void typedOrderQuantity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("refusal"); // empty: ordered
        QTest::addColumn<double>("number");
        const auto notNumber = [](const QString& text) {
            return QStringLiteral("[数量]中输入的[%1]不是有效的数值,请重新输入!").arg(text);
        };
        const QString range = QStringLiteral("[数量]只能在0.01到9999999.99之间,请重新输入!");
        // clang-format off
        QTest::newRow("plain") << "3" << 6.0 << QString() << 3.0;
        QTest::newRow("full-width") << QStringLiteral("\uFF11\uFF0E\uFF15") << 6.0 << QString() << 1.5;
        QTest::newRow("exponent") << "1e3" << 6.0 << notNumber("1e3") << 0.0;
        QTest::newRow("grouping") << "1,000" << 6.0 << notNumber("1,000") << 0.0;
        QTest::newRow("nan") << "nan" << 6.0 << notNumber("nan") << 0.0;
        QTest::newRow("zero") << "0" << 6.0 << range << 0.0;
        QTest::newRow("negative") << "-2" << 6.0 << range << 0.0;
        QTest::newRow("too big") << "10000000" << 6.0 << range << 0.0;
        QTest::newRow("decimals") << "2.555" << 6.0 << "[数量]最多只能有2位小数,请重新输入!" << 0.0;
        QTest::newRow("blank") << " " << 6.0 << "请输入数量!" << 0.0;
        QTest::newRow("amount too big") << "9999999" << 999999.0 << "[金额]只能在-999999999.99到999999999.99之间,请重新输入!" << 0.0;
        // clang-format on
    }
    void typedOrderQuantity() {
        QFETCH(QString, typed);
        QFETCH(double, price);
        QFETCH(QString, refusal);
        QFETCH(double, number);
        ScreenFixture f;
        db::execute("UPDATE Sp_ItemDetail SET price = :p WHERE ItemCode = 'K10'", {{"p", price}});
        ScriptedMessages boxes;
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        dlg.show();
        dlg.edtNum->setText(typed);
        dlg.edtItemCode->setText("K10"); // one hit: added at once
        dlg.edtItemCodeButtonClick();
        const QVariant written = db::scalar(
            "SELECT number FROM SY_OrderDetail WHERE vouCode = 'B1' AND ItemCode = 'K10'");
        if (refusal.isEmpty()) {
            QVERIFY(boxes.texts().isEmpty());
            QCOMPARE(written.toDouble(), number);
            QCOMPARE(dlg.edtNum->text(), QStringLiteral("1"));
        } else {
            QCOMPARE(boxes.texts(), QStringList{refusal});
            QVERIFY(written.isNull());
            QCOMPARE(dlg.edtNum->text(), typed); // kept for mending
        }
    }

    // With a reason setting and the right, the reason picked goes onto the cancel; F5 without
    // lines refuses.
    void reasonAndCheckoutRefusal() {
        ScreenFixture f;
        db::execute("UPDATE Sys_iniSet SET iniValue = '1' WHERE iniCode = '100100'");
        test::addLine({.kvouCode = "X1", .vouCode = "B1", .ItemCode = "G1"});
        shell::ScreenCatalogue::instance().registerBillDialog(
            "TSY_ItemJZDlg", [](QWidget*, const QVariantMap&) { return nullptr; });
        ScriptedMessages boxes;
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        dlg.pickRow = [](const QString&, const QStringList&) {
            return std::optional<QStringList>({"01", "点错"});
        };
        dlg.show();
        QVERIFY(dlg.btnOK->isEnabled());
        QTest::keyClick(&dlg, Qt::Key_F4);
        QCOMPARE(test::lineField("X1", "CancelReasonCode").toString(), QString("01"));
        QCOMPARE(test::lineField("X1", "CancelUser").toString(), QString("admin"));
        QTest::keyClick(&dlg, Qt::Key_F5);
        QCOMPARE(boxes.lastText(), QString("您还没有下单,请先下单!"));
        QVERIFY(dlg.isVisible());

        // With a line, F5 hands the bill to the checkout and the dialog closes with OK.
        test::addLine({.kvouCode = "X2", .vouCode = "B1", .ItemCode = "G1"});
        QVariantMap given;
        shell::ScreenCatalogue::instance().registerBillDialog(
            "TSY_ItemJZDlg", [&given](QWidget*, const QVariantMap& inputs) -> QDialog* {
                given = inputs;
                return nullptr;
            });
        dlg.qryOrderDetail->refresh();
        QTest::keyClick(&dlg, Qt::Key_F5);
        QCOMPARE(given.value("CheckVouCode").toString(), QString("B1"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        shell::ScreenCatalogue::instance().registerBillDialog("TSY_ItemJZDlg", {});
    }

    // A merge group: the main wristband highlighted, an add on the second wristband lands on
    // its bill.
    void mergeGroup() {
        ScreenFixture f;
        test::addBill("B2", "S002");
        test::setMerge("B1", "B1");
        test::setMerge("B2", "B1");
        db::execute("UPDATE SY_OpenOrder SET isMainVouCode = 'y' WHERE vouCode = 'B1'");
        TSY_ItemXDDlg dlg;
        dlg.OrderVouCode = "B1";
        dlg.OrderMergevouCode = "B1";
        dlg.show();
        QCOMPARE(column(dlg.qryBills, "ShouPaiCode"), QStringList({"S001", "S002"}));
        QVERIFY(dlg.qryBills->locate("vouCode", "B2"));
        QCOMPARE(dlg.selectedBill(), QString("B2"));
        QVERIFY(dlg.qryItemDetail->locate("ItemCode", "G2"));
        dlg.btnJiaDanClick();
        QCOMPARE(db::scalar("SELECT vouCode FROM SY_OrderDetail").toString(), QString("B2"));
        shoot(&dlg, "TSY_ItemXDDlg-group");
    }

    // A counter sale: the dialog opens its own held bill, hides the bill list and lists no
    // venue item by type (the search still finds one).
    void shopSaleMode() {
        ScreenFixture f;
        TSY_ItemXDDlg dlg;
        dlg.OrderMode = "CS";
        dlg.pickVenue = [] { return std::optional<TSY_ItemXDDlg::PickedVenue>({"V1", "1号场"}); };
        dlg.show();
        const QString sale = dlg.property("OrderVouCode").toString();
        QVERIFY(!sale.isEmpty());
        QCOMPARE(test::billField(sale, "vouType"), QString("CS"));
        QCOMPARE(test::billField(sale, "isLock"), QString("y"));
        QVERIFY(!dlg.gridBills->isVisible());
        QCOMPARE(dlg.windowTitle(), "项目下单 - 开单单号：" + sale);
        QCOMPARE(column(dlg.qryItemDetail, "ItemCode"), QStringList({"G1", "G2", "G3", "T1"}));
        dlg.edtItemCode->setText("CD01");
        dlg.edtItemCodeButtonClick();
        QCOMPARE(column(dlg.qryOrderDetail, "ItemCode"), QStringList{"CD01"});
        QCOMPARE(column(dlg.qryOrderDetail, "vouCode"), QStringList{sale});
        QCOMPARE(test::venueField("V1", "vouCode"), sale);
        shoot(&dlg, "TSY_ItemXDDlg-shopsale");
        dlg.reject();
        // The main window discards the unpaid sale: nothing stays, the venue is free.
        QVERIFY(shell::discardUnpaidShopSale(sale));
        QCOMPARE(test::rowCount("SY_OrderDetail"), 0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE vouCode = :v", {{"v", sale}})
                     .toInt(),
                 0);
        QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
    }
};

QTEST_MAIN(TstOrderingScreens)
#include "tst_ordering_screens.moc"
