/*
 * Smoke-tests the stock screens on one shared showcase seed. Each ribbon action is looked up in
 * the screen catalogue after stock::registerScreens, and its page is built, shown and checked for
 * its caption and for raising no message; then shoot saves a picture of it. The dictionary and
 * supplier pages are also walked into a second tab or panel. The two item dialogs are built
 * directly, with full rights, on the same seed. Each test creates its own TestDatabase fixture
 * first, so seedShowcase always writes into a fresh database.
 */
#include "GoodsFixtures.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "shell/ScreenCatalogue.h"
#include "stock/StockScreens.h"
#include "stock/dictionaries/TSP_JCZLfrm.h"
#include "stock/items/TSp_ItemBindingDlg.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/suppliers/TSp_Supplierfrm.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::stock;

namespace {

// Adds rows on top of seedGoods so every page has something to show: three more items, a
// time-charged item with its price rule bands and minute rules, reasons, two stores with shelves,
// two suppliers, one special price for A002 and one binding under B001.
void seedShowcase() {
    test::seedGoods();
    // No WHERE clause, so this touches every item seedGoods created; it runs before the inserts
    // below, so the three new items keep their own values.
    db::execute("UPDATE Sp_ItemDetail SET isGive = 'y', isJRKC = 'y', WarningKC = 24, "
                "mnemonicCode = 'KQS', CbPrice = 1.2");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, mnemonicCode, "
                "UnitCode, price, CbPrice, isSaleTc, SaleTcRate, isStop, OrderID) VALUES "
                "('01', 'A002', '可口可乐', 'KKKL', '01', 5, 2.5, 'y', 0.05, 'n', 2), "
                "('01', 'A003', '橙汁', 'CZ', '01', 8, 3, 'n', NULL, 'y', 3), "
                "('02', 'B001', '台球计时', 'TQJS', '02', 0, 0, 'n', NULL, 'n', 1)");
    // Makes B001 time-charged under rule '01', which the band and minute-rule rows that follow
    // fill out.
    db::execute("UPDATE Sp_ItemDetail SET isPriceRule = 'y', PriceRuleCode = '01' "
                "WHERE ItemCode = 'B001'");
    db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime, Price1, "
                "Price2, Price3, Price4, Price5, Price6, Price7, Price8) VALUES "
                "('01', '08:00', '18:00', 60, 50, 50, 50, 50, 50, 60, 80), "
                "('01', '18:00', '22:00', 90, 80, 80, 80, 80, 80, 90, 120)");
    db::execute("INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) VALUES "
                "('01', 15, 30), ('01', 59, 60)");
    // No WHERE clause: every price rule row gets mode '2'.
    db::execute("UPDATE Sp_PriceRule SET CalMinuteMode = '2'");
    db::execute("INSERT INTO Sp_Reason (ReasonCode, ReasonName, ReasonType) VALUES "
                "('11', '顾客取消', '2'), ('12', '点错项目', '2')");
    db::execute("INSERT INTO Sp_store (storeCode, storeName, Memo, isStop, OrderID) VALUES "
                "('S1', '主仓库', '一楼', 'n', 1), ('S2', '吧台', '', 'n', 2)");
    db::execute(
        "INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName, isStop, "
        "OrderID) VALUES ('S1', 'A-01', '一号货架', 'n', 1), ('S1', 'A-02', '二号货架', 'n', 2)");
    db::execute("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode, supLLR, supAddress, "
                "Mobile, DianHua, CreateUser, CreateDateTime, OrderID) VALUES "
                "('S0001', '华润饮料批发', '01', '王经理', '中山路1号', '13900000001', "
                "'020-88886666', 'admin', '2026-03-01 09:00:00', 10), "
                "('S0002', '体育器材行', '01', '李小姐', '体育西路8号', '13900000002', '', "
                "'admin', '2026-03-02 10:00:00', 10)");
    // The one special price the dialogs test expects for A002; its end time lies before its start,
    // so the band crosses midnight.
    db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                "Price3, Price4, Price5, Price6, Price7, Price8, isStop) VALUES "
                "('A002', '22:00', '02:00', 4, 3.5, 3.5, 3.5, 3.5, 3.5, 4, 4.5, 'n')");
    // The binding that the bindings dialog shows when it is opened for B001.
    db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, UnitCode, Number, isStop) "
                "VALUES ('B001', 'A001', '01', 1, 'n')");
}

using test::shoot;

} // namespace

class TstGoodsScreens : public QObject {
    Q_OBJECT

private slots:
    // The five ribbon entries open their pages; with VADU_SCREENSHOTS set the pages and the
    // two dialogs are saved as pictures there.
    void entriesOpenTheirPages_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("actXMZL") << "actXMZL" << "项目字典";
        QTest::newRow("actSPXM") << "actSPXM" << "商品项目";
        QTest::newRow("actJFRule") << "actJFRule" << "计费规则";
        QTest::newRow("actCKZL") << "actCKZL" << "仓库资料";
        QTest::newRow("actGYSZL") << "actGYSZL" << "供应商资料";
        // clang-format on
    }
    // Each row builds a fresh database and seed, so one page's edits cannot leak into the next
    // row.
    void entriesOpenTheirPages() {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        test::TestDatabase fixture;
        seedShowcase();
        test::AllRights rights;
        ScriptedMessages msgs;
        // Registration has to come before the catalogue lookup; an action with no registered
        // screen yields an empty factory, and QVERIFY fails on it.
        stock::registerScreens();
        const auto factory = shell::ScreenCatalogue::instance().pageFactory(action);
        QVERIFY(factory);
        // The factory gets a null parent, so the unique_ptr alone owns the page and deletes it at
        // the end of the row.
        std::unique_ptr<QWidget> page(factory(nullptr));
        QCOMPARE(page->windowTitle(), caption);
        QVERIFY(test::showActive(*page));
        // Opening a page must not raise any message; ScriptedMessages records them instead of
        // showing them.
        QVERIFY(msgs.shown().empty());
        shoot(*page, action);
        // Only the TSP_JCZLfrm page is taken further: tab index 5 must hold qryHolidays with the
        // single row the seeds give, and it gets its own picture.
        if (auto* p = qobject_cast<TSP_JCZLfrm*>(page.get())) {
            p->tabs()->setCurrentIndex(5);
            QCOMPARE(p->qryHolidays->rowCount(), 1);
            shoot(*page, action + QStringLiteral("-holidays"));
        }
        // For the supplier page, the query panel is opened, pictured and cancelled. Focus then
        // goes to the MainData grid so that actEdit acts on a supplier. actCancel ends that edit
        // before the page is destroyed.
        if (auto* p = qobject_cast<TSp_Supplierfrm*>(page.get())) {
            p->actQuery->trigger();
            QVERIFY(p->pnlGongYChaX->isVisible());
            shoot(*page, action + QStringLiteral("-query"));
            p->btnCanCel->click();
            p->gridFor(p->MainData)->setFocus();
            p->actEdit->trigger();
            QVERIFY(p->pnlEdit->isVisible());
            shoot(*page, action + QStringLiteral("-edit"));
            p->actCancel->trigger();
        }
    }

    void dialogs() {
        test::TestDatabase fixture;
        seedShowcase();
        ScriptedMessages msgs;
        // The dialog takes the item's code and name directly; twelve '1' characters hand over
        // every right.
        TSp_SpecialPriceDlg prices("A002", "可口可乐");
        prices.setPageRights(QString(12, QLatin1Char('1')));
        prices.show();
        QCOMPARE(prices.qrySpecialPrice->rowCount(), 1);
        shoot(prices, "TSp_SpecialPriceDlg");
        TSp_ItemBindingDlg bindings("B001", "台球计时");
        bindings.setPageRights(QString(12, QLatin1Char('1')));
        bindings.show();
        // qryHead shows the bound item, so under B001 it carries the name of A001, the item the
        // seed binds to it.
        QCOMPARE(bindings.qryHead->text("ItemName"), QStringLiteral("矿泉水"));
        shoot(bindings, "TSp_ItemBindingDlg");
    }
};

QTEST_MAIN(TstGoodsScreens)
#include "tst_goods_screens.moc"
