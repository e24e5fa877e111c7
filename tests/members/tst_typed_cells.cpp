#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "members/points/THY_Pointsfrm.h"
#include "stock/StockFixtures.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/pricing/TSP_PriceRulefrm.h"
#include "stock/stocktake/TSp_StorePdDlg.h"
#include "support/GridTyping.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vadu;
using framework::DataGrid;
using framework::DataSet;

namespace {

// One screen whose grid takes a typed number: the row being typed into, the cell, how the
// clerk saves, and the stored value the save writes.
struct Screen {
    std::unique_ptr<QWidget> window;
    DataGrid* grid = nullptr;
    DataSet* rows = nullptr;
    QString field;
    std::function<void()> save;
    QString storedSql;
};

void pressCtrlS() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
}

bool showGridWindow(QWidget& window) {
    window.resize(1200, 700);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// 会员字典: a new card type with its code and name; 卡折扣率 is typed.
Screen cardTypes() {
    auto page = std::make_unique<members::THY_JiChuZLfrm>();
    showGridWindow(*page);
    page->gridFor(page->MainData)->setFocus();
    page->actInset->trigger();
    page->MainData->setValue("CardTypeCode", "03");
    page->MainData->setValue("CardTypeName", "铜卡");
    Screen s{.grid = page->gridFor(page->MainData),
             .rows = page->MainData,
             .field = "DiscountRate",
             .save = pressCtrlS,
             .storedSql = "SELECT DiscountRate FROM HY_CardType WHERE CardTypeCode = '03'"};
    s.window = std::move(page);
    return s;
}

// 计费规则: a new slot of rule 01; the Sunday price is typed.
Screen ruleSlots() {
    auto page = std::make_unique<stock::TSP_PriceRulefrm>();
    showGridWindow(*page);
    DataSet* slotRows = page->qryPriceRuleOfShiDuan;
    page->gridFor(slotRows)->setFocus();
    page->actInset->trigger();
    slotRows->setValue("StartTime", "08:30");
    slotRows->setValue("EndTime", "12:00");
    Screen s{.grid = page->gridFor(slotRows),
             .rows = slotRows,
             .field = "Price1",
             .save = pressCtrlS,
             .storedSql = "SELECT Price1 FROM Sp_PriceRuleOfShiDuan WHERE StartTime = '08:30'"};
    s.window = std::move(page);
    return s;
}

// The item's 特价设置: a new special price; the Sunday price is typed.
Screen specialPrices() {
    auto dlg = std::make_unique<stock::TSp_SpecialPriceDlg>("A001", "矿泉水");
    dlg->setPageRights(QString(12, QLatin1Char('1')));
    showGridWindow(*dlg);
    dlg->actAdd->trigger();
    dlg->qrySpecialPrice->setValue("StartTime", "08:00");
    dlg->qrySpecialPrice->setValue("EndTime", "10:00");
    auto* raw = dlg.get();
    Screen s{.grid = dlg->grid(),
             .rows = dlg->qrySpecialPrice,
             .field = "Price1",
             .save = [raw] { raw->actSave->trigger(); },
             .storedSql = "SELECT Price1 FROM Sp_SpecialPrice WHERE ItemCode = 'A001'"};
    s.window = std::move(dlg);
    return s;
}

// 积分礼品 (礼品资料): a new gift; 单价 is typed.
Screen gifts() {
    auto page = std::make_unique<members::THY_Pointsfrm>();
    showGridWindow(*page);
    page->DataGridDBTableView2->setFocus();
    page->actInset->trigger();
    page->MainData->setValue("ItemCode", "N1");
    page->MainData->setValue("ItemName", "新礼品");
    page->MainData->setValue("UnitCode", "01");
    page->MainData->setValue("JiFen", 50);
    Screen s{.grid = page->DataGridDBTableView2,
             .rows = page->MainData,
             .field = "Price",
             .save = pressCtrlS,
             .storedSql = "SELECT Price FROM HY_Points WHERE ItemCode = 'N1'"};
    s.window = std::move(page);
    return s;
}

// 仓库盘点 of store 01 with A001's book stock of 10 fetched; 实盘数量 is typed and 开始盘点
// clicked.
Screen stockTake() {
    db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                "kcPrice) VALUES ('A001', '01', '', 10, 30, 3)");
    db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, '01', "
                "'')",
                {{"d", db::toDbDate(QDate::currentDate())}});
    auto dlg = std::make_unique<stock::TSp_StorePdDlg>(QDate::currentDate(), "01", "");
    showGridWindow(*dlg);
    dlg->btnGetBookStockClick();
    auto* raw = dlg.get();
    Screen s{.grid = dlg->grid,
             .rows = dlg->qryDetail,
             .field = "tkNumber",
             .save = [raw] { QTest::mouseClick(raw->btnPD, Qt::LeftButton); },
             .storedSql = "SELECT tkNumber FROM Sp_TakeStockDetail WHERE ItemCode = 'A001'"};
    s.window = std::move(dlg);
    return s;
}

Screen openScreen(const QString& name) {
    if (name == "card type discount")
        return cardTypes();
    if (name == "slot price")
        return ruleSlots();
    if (name == "special price")
        return specialPrices();
    if (name == "gift price")
        return gifts();
    return stockTake();
}

} // namespace

class TstTypedCells : public QObject {
    Q_OBJECT

private slots:
    // A text the cell refuses stops the save: its message (then "保存失败!" where the screen's
    // 保存 says so), nothing stored, the text kept in the open cell, which has the focus; a
    // second save answers the same. The corrected value is then stored. An emptied price or
    // count is refused where it is required and stored empty where empty means none.
    void refusedCellStopsTheSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("failed"); // the save goes on to say "保存失败!"
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QVariant>("stored");
        const QString notNumber = QStringLiteral("[%1]中输入的[%2]不是有效的数值,请重新输入!");
        // clang-format off
        QTest::newRow("card type discount") << "0,9" << notNumber.arg("卡折扣率", "0,9") << false << "0.9" << QVariant(0.9);
        QTest::newRow("slot price") << "60,5" << notNumber.arg("星期天", "60,5") << false << "60.5" << QVariant(60.5);
        QTest::newRow("slot price emptied") << "" << QStringLiteral("请输入星期天!") << false << "0" << QVariant(0.0);
        QTest::newRow("special price") << "20,5" << notNumber.arg("星期天", "20,5") << true << "20.5" << QVariant(20.5);
        QTest::newRow("special price emptied") << "x" << notNumber.arg("星期天", "x") << true << "" << QVariant();
        QTest::newRow("gift price") << "12,5" << notNumber.arg("单价", "12,5") << false << "12.5" << QVariant(12.5);
        QTest::newRow("stock-take count") << "8,5" << notNumber.arg("实盘数量", "8,5") << false << "8" << QVariant(8.0);
        QTest::newRow("stock-take count emptied") << "" << QStringLiteral("请输入实盘数量!") << false << "0" << QVariant(0.0);
        // clang-format on
    }
    void refusedCellStopsTheSave() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(bool, failed);
        QFETCH(QString, accepted);
        QFETCH(QVariant, stored);
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        const QString screenName =
            QString::fromLatin1(QTest::currentDataTag()).remove(QStringLiteral(" emptied"));
        Screen screen = openScreen(screenName);
        QVERIFY(screen.rows->hasCurrent());
        const QVariant before = db::scalar(screen.storedSql);
        const QModelIndex cell = screen.grid->model()->index(
            screen.rows->currentRow(), screen.grid->dataModel()->columnOfField(screen.field));
        QVERIFY(cell.isValid());
        if (typed.isEmpty()) { // a value to empty
            QVERIFY(test::typeIntoCell(screen.grid, cell, QStringLiteral("5")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!screen.grid->indexWidget(cell));
        }
        for (int save = 1; save <= 2; ++save) {
            msgs.clear();
            if (save == 1) {
                QLineEdit* editor = test::typeIntoCell(screen.grid, cell, typed);
                QVERIFY(editor);
                if (typed.isEmpty())
                    QTest::keyClick(editor, Qt::Key_Delete);
            }
            screen.save();
            QTRY_VERIFY(!msgs.shown().empty());
            QCOMPARE(msgs.texts().first(), refusal);
            const QStringList told =
                failed ? QStringList{refusal, QStringLiteral("保存失败!")} : QStringList{refusal};
            QCOMPARE(msgs.texts(), told);
            QCOMPARE(db::scalar(screen.storedSql), before);
            QTRY_VERIFY(qobject_cast<QLineEdit*>(screen.grid->indexWidget(cell)));
            auto* again = qobject_cast<QLineEdit*>(screen.grid->indexWidget(cell));
            QCOMPARE(again->text(), typed);
            QCOMPARE(QApplication::focusWidget(), again);
        }

        auto* again = qobject_cast<QLineEdit*>(screen.grid->indexWidget(cell));
        QTest::keyClick(again, Qt::Key_A, Qt::ControlModifier);
        if (accepted.isEmpty())
            QTest::keyClick(again, Qt::Key_Delete);
        else
            QTest::keyClicks(again, accepted);
        screen.save();
        const QVariant written = db::scalar(screen.storedSql);
        if (stored.isValid())
            QCOMPARE(written.toDouble(), stored.toDouble());
        else
            QVERIFY(written.isNull());
    }

    // A unit typed into the gift's 单位 cell is a pick from the 选择单位 list: an offered
    // unit fills its name and is stored; a stopped unit (not offered) and an unknown code
    // are refused, the cell opens again with the text, and the save stores nothing.
    void typedUnitCellIsAPick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("offered") << "02"
                                 << "次";
        QTest::newRow("stopped") << "09"
                                 << "";
        QTest::newRow("unknown") << "ZZ"
                                 << "";
    }
    void typedUnitCellIsAPick() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        Screen screen = gifts();
        const QModelIndex cell = screen.grid->model()->index(
            screen.rows->currentRow(), screen.grid->dataModel()->columnOfField("UnitCode"));
        QLineEdit* editor = test::typeIntoCell(screen.grid, cell, typed);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        if (!name.isEmpty()) {
            QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
            QCOMPARE(screen.rows->text("UnitCode"), typed);
            QCOMPARE(screen.rows->text("UnitName"), name);
            screen.save();
            QCOMPARE(db::scalar("SELECT UnitCode FROM HY_Points WHERE ItemCode = 'N1'").toString(),
                     typed);
            return;
        }
        const QString refusal = QStringLiteral("[%1]不存在,请查证!").arg(typed);
        QTRY_COMPARE(msgs.texts(), QStringList{refusal});
        QCOMPARE(screen.rows->text("UnitCode"), QStringLiteral("01"));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(screen.grid->indexWidget(cell)));
        QCOMPARE(qobject_cast<QLineEdit*>(screen.grid->indexWidget(cell))->text(), typed);
        msgs.clear();
        screen.save();
        QTRY_VERIFY(!msgs.shown().empty());
        QCOMPARE(msgs.texts().first(), refusal);
        QVERIFY(db::scalar("SELECT UnitCode FROM HY_Points WHERE ItemCode = 'N1'").isNull());
    }

    // The count is typed into the grid: Enter takes it and values it at the book unit cost,
    // moving to the next cell; leaving the line writes it; 开始盘点 posts the difference.
    void stockTakeCountsAreTyped() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        Screen screen = stockTake();
        auto* dlg = static_cast<stock::TSp_StorePdDlg*>(screen.window.get());
        QCOMPARE(dlg->qryDetail->rowCount(), 1);
        const int count = screen.grid->dataModel()->columnOfField("tkNumber");
        const int value = screen.grid->dataModel()->columnOfField("tkMoney");
        QLineEdit* editor =
            test::typeIntoCell(screen.grid, screen.grid->model()->index(0, count), "7");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(screen.grid->currentIndex().column(), count + 1);
        QCOMPARE(dlg->qryDetail->number("tkNumber"), 7.0);
        QCOMPARE(dlg->qryDetail->number("tkMoney"), 21.0);
        QVERIFY(screen.grid->model()->flags(screen.grid->model()->index(0, value)) &
                Qt::ItemIsEditable);
        // The book columns stay as fetched.
        for (const char* field : {"ItemName", "bookKcNumber", "bookKcMoney"}) {
            const int column = screen.grid->dataModel()->columnOfField(field);
            QVERIFY(!(screen.grid->model()->flags(screen.grid->model()->index(0, column)) &
                      Qt::ItemIsEditable));
        }
        QTest::mouseClick(dlg->btnPD, Qt::LeftButton);
        QVERIFY(msgs.shown().empty() || !msgs.lastText().contains("失败"));
        QCOMPARE(test::stockOf("A001", "01").number, 7.0);
        QCOMPARE(db::scalar("SELECT tkNumber FROM Sp_TakeStockDetail WHERE ItemCode = 'A001'")
                     .toDouble(),
                 7.0);
    }
};

QTEST_MAIN(TstTypedCells)
#include "tst_typed_cells.moc"
