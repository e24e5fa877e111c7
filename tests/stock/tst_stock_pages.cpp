#include "StockFixtures.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "shell/ScreenCatalogue.h"
#include "stock/StockScreens.h"
#include "stock/inquiry/TSp_stockWarnfrm.h"
#include "stock/inquiry/TSp_stockfrm.h"
#include "stock/monthend/TSP_YFAccfrm.h"
#include "stock/monthend/TSp_MonthStockfrm.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockTake.h"
#include "stock/stocktake/TSp_StorePdDlg.h"
#include "stock/stocktake/TSp_TakeStockfrm.h"
#include "stock/widgets/PickerEdit.h"
#include "support/GridTyping.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/numbers/NumberEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::stock;
using vadu::ScriptedMessages;

namespace {

using test::shoot;

void setStock(const QString& item, const QString& store, double number) {
    db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                "kcPrice) VALUES (:i, :s, '', :n, :m, 3)",
                {{"i", item}, {"s", store}, {"n", number}, {"m", number * 3}});
}

// Two orders, PO2 audited with two lines.
void seedOrders() {
    db::execute("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode) VALUES ('S1', '华联', "
                "'01')");
    for (const char* vou : {"PO1", "PO2"}) {
        db::execute("INSERT INTO Sp_PO (vouCode, PODate, supCode, PayMoney) VALUES (:v, :d, "
                    "'S1', 0)",
                    {{"v", vou}, {"d", db::toDbDate(QDate(2026, 3, 1))}});
        db::execute("INSERT INTO Sp_PODetail (vouCode, ItemCode, price, number, payMoney) VALUES "
                    "(:v, 'A001', 2.5, 10, 25), (:v2, 'B002', 4, 3, 12)",
                    {{"v", vou}, {"v2", vou}});
    }
    QCOMPARE(auditPurchaseOrder("PO2", "admin").text(), QStringLiteral("审核成功!"));
}

// A stock-take of store 01 on `day`, waiting to be counted.
void openStockTake(const QDate& day) {
    db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, "
                "'01', '')",
                {{"d", db::toDbDate(day)}});
}

// Audits the stock document `vou`; true when the audit says it succeeded.
bool audited(const QString& vou) {
    return auditStockDocument(vou, "admin", AuditMode::Audit)
        .text()
        .startsWith(QStringLiteral("审核成功!"));
}

// Store 01 holds what the audited document D1 (kind E1) of `day` brought in, and a stock-take
// of store 01 on `day` waits to be counted; false when the audit refused the document.
bool stockTakeAfterIntake(const QDate& day, const std::vector<test::DocLine>& lines) {
    test::addDocument("D1", "E1", day, lines);
    if (!audited("D1"))
        return false;
    openStockTake(day);
    return true;
}

// Shows the count dialog and fetches the book stock of its stock-take, `lines` lines of it.
void showCountWithBookStock(TSp_StorePdDlg& dlg, int lines) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.btnGetBookStockClick();
    QCOMPARE(dlg.qryDetail->rowCount(), lines);
}

} // namespace

class TstStockPages : public QObject {
    Q_OBJECT

private slots:
    // A040 warns at 10: listed with its total when below, not when at or above; an item with
    // a level and no stock row is listed without a quantity; a negative total is listed even
    // without a level.
    void warningExamples_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("listed");
        QTest::newRow("4 + 5 against 10") << 4.0 << 5.0 << 10.0 << true;
        QTest::newRow("6 + 5 against 10") << 6.0 << 5.0 << 10.0 << false;
        QTest::newRow("no level, stock 0") << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("no level, negative") << 2.0 << -3.0 << 0.0 << true;
    }
    void warningExamples() {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(double, level);
        QFETCH(bool, listed);
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        db::execute("UPDATE Sp_ItemDetail SET WarningKC=:w WHERE ItemCode='A001'", {{"w", level}});
        db::execute("UPDATE Sp_ItemDetail SET WarningKC=5 WHERE ItemCode='B002'");
        setStock("A001", "01", first);
        setStock("A001", "02", second);
        TSp_stockWarnfrm page;
        QVERIFY(test::showActive(page));
        QVERIFY(page.MainData->locate("ItemCode", "B002"));
        QVERIFY(page.MainData->isNull("kcNumber"));
        QCOMPARE(page.MainData->locate("ItemCode", "A001"), listed);
        if (listed)
            QCOMPARE(page.MainData->number("kcNumber"), first + second);
        QVERIFY(!page.actInset->isVisible());
    }

    // The stock page's filters: store, type of the joined item, whole mnemonic in any case of
    // its Latin letters (a '_' typed matches only itself), quantity bound.
    void stockFilters() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        db::execute("UPDATE Sp_ItemDetail SET mnemonicCode='KQS' WHERE ItemCode='A001'");
        setStock("A001", "01", 4);
        setStock("A001", "02", 8);
        setStock("B002", "01", 6);
        TSp_stockfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.MainData->rowCount(), 3);
        shoot(page, "actSPKC");
        struct Case {
            const char* store;
            const char* type;
            const char* mnemonic;
            double from;
            int rows;
        };
        const Case cases[] = {{"01", "", "", 0, 2},  {"", "", "KQS", 0, 2},
                              {"", "", "KQ", 0, 0},  {"", "", "kqs", 0, 2},
                              {"", "", "kQs", 0, 2}, {"", "", "K_S", 0, 0},
                              {"", "", "", 5, 2},    {"", "02", "", 0, 0},
                              {"", "01", "", 0, 3},  {"02", "01", "KQS", 5, 1}};
        for (const Case& c : cases) {
            page.fltStore->edit()->setText(c.store);
            page.fltType->edit()->setText(c.type);
            page.fltMnemonic->setText(c.mnemonic);
            page.fltFrom->setValue(c.from);
            page.actOKExecute();
            QCOMPARE(page.MainData->rowCount(), c.rows);
        }
    }

    // A stock row whose item is no longer stock goods has no order of its own: it comes first
    // on either engine, before the goods in their order.
    void stockRowWithoutItemComesFirst() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        setStock("A001", "01", 4);
        setStock("B002", "01", 6);
        setStock("A001", "02", 8);
        db::execute("UPDATE Sp_ItemDetail SET isJRKC='n' WHERE ItemCode='B002'");
        TSp_stockfrm page;
        QVERIFY(test::showActive(page));
        QStringList order;
        for (int row = 0; row < page.MainData->rowCount(); ++row)
            order << page.MainData->valueAt(row, page.MainData->fieldIndex("ItemCode")).toString();
        QCOMPARE(order, (QStringList{"B002", "A001", "A001"}));
    }

    // The month-end page opens empty; 月结 asks and closes the chosen month for every store.
    void monthEndPage() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        test::addDocument("PI1", "E1", QDate(2026, 3, 5), {{"A001", 10, 3}});
        test::addDocument("PI2", "E1", QDate(2026, 3, 6), {{"B002", 2, 5}}, "02");
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        auditStockDocument("PI2", "admin", AuditMode::Audit);
        TSp_MonthStockfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.MainData->rowCount(), 0);
        page.edtMonth->setDate(QDate(2026, 3, 1));
        page.fltStore->edit()->setText("02");
        msgs.clear();
        page.btnYJ->click();
        QCOMPARE(msgs.shown().front().text, QStringLiteral("是否审核此信息？"));
        QCOMPARE(msgs.lastText(), QStringLiteral("月结成功!"));
        // The filter narrows the list, not the close.
        QCOMPARE(page.MainData->rowCount(), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthStock WHERE yymm='2026-03'").toInt(), 2);
        shoot(page, "actMonthStock");
        msgs.clear();
        msgs.answer(false);
        page.btnYJ->click();
        QCOMPARE(msgs.shown().size(), size_t(1));
    }

    // Payables list only audited orders, with the lines of the current one.
    void payablesListOnlyAuditedOrders() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        seedOrders();
        TSP_YFAccfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.MainData->rowCount(), 1);
        QCOMPARE(page.MainData->text("vouCode"), QStringLiteral("PO2"));
        QCOMPARE(page.MainData->number("PayMoney"), 37.0);
        QCOMPARE(page.qryDetail->rowCount(), 2);
        shoot(page, "actYFZW");
        page.fltFrom->setTicked(true);
        page.fltFrom->setDate(QDate(2026, 3, 2));
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 0);
        QCOMPARE(page.qryDetail->rowCount(), 0);
    }

    // A stock-take added on the page, refused twice for the same date and store, counted in
    // the dialog, then closed to edits.
    void stockTakePage() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        test::addDocument("PI1", "E1", QDate(2026, 3, 1), {{"A001", 10, 3}});
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        TSp_TakeStockfrm page;
        QVERIFY(test::showActive(page));
        page.fltStore->edit()->setText("01");
        for (int i = 0; i < 2; ++i) {
            page.actInset->trigger();
            QVERIFY(page.pnlEdit->isVisible());
            page.MainData->setValue("tkDate", db::toDbDate(QDate::currentDate()));
            page.actSave->trigger();
        }
        QCOMPARE(msgs.lastText(), QStringLiteral("[%1->01]不能建立重复数据,请查证!")
                                      .arg(QDate::currentDate().toString("yyyy-MM-dd")));
        page.actCancel->trigger();
        page.btnQDClick();
        QCOMPARE(page.MainData->rowCount(), 1);
        shoot(page, "actPDZY");

        // The dialog's lines start empty, even when the stock-take has some, and its only
        // button reads 取消.
        db::execute("INSERT INTO Sp_TakeStockDetail (tkDate, storeCode, StoreSpaceCode, "
                    "ItemCode, bookKcNumber, bookKcMoney, tkNumber, tkMoney) "
                    "VALUES (:d, '01', '', 'A001', 10, 30, 10, 30)",
                    {{"d", db::toDbDate(QDate::currentDate())}});
        TSp_StorePdDlg dlg(QDate::currentDate(), "01", "", &page);
        QCOMPARE(dlg.qryDetail->rowCount(), 0);
        QVERIFY(!dlg.btnOK->isVisibleTo(&dlg));
        QCOMPARE(dlg.btnCancel->text(), QStringLiteral("取消"));
        msgs.clear();
        dlg.btnPDClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("请先转帐面库存!"));
        dlg.btnGetBookStockClick();
        QCOMPARE(dlg.qryDetail->rowCount(), 1);
        QCOMPARE(dlg.qryDetail->number("tkNumber"), 10.0);
        dlg.qryDetail->edit();
        dlg.qryDetail->setValue("tkNumber", 8);
        dlg.qryDetail->setValue("tkMoney", 24);
        shoot(dlg, "actPDZY-count");
        dlg.btnPDClick();
        QCOMPARE(test::stockOf("A001", "01").number, 8.0);
        QCOMPARE(dlg.qryDetail->number("bookKcNumber"), 8.0);
        // The count is stamped with the logged-in user; this test runs without a login.
        db::execute("UPDATE Sp_TakeStock SET shUser='admin'");
        page.btnQDClick();
        QVERIFY(page.isCounted(0));
        msgs.clear();
        page.actEditExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("已盘点不能编辑"));
        page.btnPDClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("已作盘点"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("已盘点不能删除"));
        QCOMPARE(page.MainData->rowCount(), 1);
    }

    // A store typed into a new stock-take's box is a pick: its name shows before and after the
    // save and in the list's column.
    void typedStoreOfAStockTake() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSp_TakeStockfrm page;
        QVERIFY(test::showActive(page));
        page.actInset->trigger();
        QVERIFY(page.pnlEdit->isVisible());
        page.MainData->setValue("tkDate", db::toDbDate(QDate::currentDate()));
        QLineEdit* store = page.edtStore->edit();
        store->setFocus();
        QTest::keyClicks(store, "02");
        QTest::keyClick(store, Qt::Key_Tab);
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(page.edtStore->nameEdit()->text(), QStringLiteral("分仓"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT storeCode FROM Sp_TakeStock").toString(), QStringLiteral("02"));
        QCOMPARE(page.edtStore->nameEdit()->text(), QStringLiteral("分仓"));
        QCOMPARE(page.MainData->text("storeName"), QStringLiteral("分仓"));
        const int column = page.grid->dataModel()->columnOfField(QStringLiteral("storeName"));
        QVERIFY(column >= 0);
        QCOMPARE(page.grid->model()->index(page.MainData->currentRow(), column).data().toString(),
                 QStringLiteral("分仓"));
    }

    // A counted stock-take keeps the record of its count: the list, read before the count,
    // opens no second count; in the dialog that posted it, neither a count typed afterwards nor
    // 转帐面库存 changes its lines.
    void aCountedStockTakeKeepsItsRecord() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        const QDate day = QDate::currentDate();
        test::addDocument("PI1", "E1", day, {{"A001", 10, 3}});
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        openStockTake(day);
        TSp_TakeStockfrm page;
        QVERIFY(test::showActive(page));
        page.fltStore->edit()->setText("01");
        page.btnQDClick();
        QCOMPARE(page.MainData->rowCount(), 1);
        QVERIFY(!page.isCounted(0));

        TSp_StorePdDlg dlg(day, "01", "", &page);
        dlg.btnGetBookStockClick();
        dlg.qryDetail->edit();
        dlg.qryDetail->setValue("tkNumber", 8);
        dlg.qryDetail->setValue("tkMoney", 24);
        dlg.btnPDClick();
        QCOMPARE(test::stockOf("A001", "01").number, 8.0);
        // The count is stamped with the logged-in user; this test runs without a login.
        db::execute("UPDATE Sp_TakeStock SET shUser='admin'");
        const auto line = [] {
            return db::scalar("SELECT bookKcNumber || '/' || tkNumber FROM Sp_TakeStockDetail "
                              "WHERE ItemCode = 'A001'")
                .toString();
        };
        const QString counted = line();

        msgs.clear();
        QVERIFY(dlg.qryDetail->edit());
        dlg.qryDetail->setValue("tkNumber", 5);
        QVERIFY(!dlg.qryDetail->post());
        dlg.qryDetail->cancel();
        db::execute("UPDATE Sp_stock SET kcNumber = 6, kcMoney = 18 WHERE ItemCode = 'A001'");
        dlg.btnGetBookStockClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("已作盘点"));
        QCOMPARE(line(), counted);

        // Without the database's answer the list would open the count again.
        bool opened = false;
        QTimer::singleShot(0, &page, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        msgs.clear();
        page.btnPDClick();
        QVERIFY(!opened);
        QCOMPARE(msgs.lastText(), QStringLiteral("已作盘点"));
    }

    // A count typed on a line is valued at the book's unit cost while the book holds goods, and
    // otherwise at the last unit cost goods arrived at (the item's cost price before any did):
    // goods counted where the book holds none are not worth nothing.
    void countSuggestsAValue_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<double>("suggested");
        QTest::newRow("the book holds goods") << "A001"
                                              << "E1 10 3" << 12.0;
        QTest::newRow("the goods have all left") << "A001"
                                                 << "E1 10 2.37 | F2 10" << 9.48;
        QTest::newRow("below zero") << "A001"
                                    << "E1 10 4.44 | F2 12" << 17.76;
        QTest::newRow("never stocked here") << "B002"
                                            << "" << 20.0;
    }
    void countSuggestsAValue() {
        QFETCH(QString, item);
        QFETCH(QString, documents);
        QFETCH(double, suggested);
        test::TestDatabase fixture;
        test::seedStock();
        const QDate day = QDate::currentDate();
        int n = 0;
        for (const QString& doc : documents.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QStringList w = doc.simplified().split(QLatin1Char(' '));
            const QString vou = QStringLiteral("D%1").arg(++n);
            test::addDocument(vou, w.at(0), day,
                              {{item, w.at(1).toDouble(), w.value(2).toDouble()}});
            QVERIFY(audited(vou));
        }
        openStockTake(day);
        ScriptedMessages msgs;
        TSp_StorePdDlg dlg(day, "01", "");
        dlg.edtItem->edit()->setText(item);
        dlg.btnGetBookStockClick();
        QCOMPARE(dlg.qryDetail->rowCount(), 1);
        auto* model = dlg.grid->dataModel();
        QVERIFY(model->setData(model->index(0, model->columnOfField(QStringLiteral("tkNumber"))), 4,
                               Qt::EditRole));
        QCOMPARE(dlg.qryDetail->valueAt(0, dlg.qryDetail->fieldIndex(QStringLiteral("tkMoney")))
                     .toDouble(),
                 suggested);
    }

    // Two lines counted one after the other in the grid, the second reached by Down, by a
    // click or by Enter through the first: leaving a line posts it once, and the count then
    // posts both lines and moves the stock of both items.
    void twoCountedLinesAreBothPosted_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Down") << "Down";
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "Enter";
    }
    void twoCountedLinesAreBothPosted() {
        QFETCH(QString, way);
        test::TestDatabase fixture;
        test::seedStock();
        const QDate day = QDate::currentDate();
        QVERIFY(stockTakeAfterIntake(day, {{"A001", 10, 3}, {"B002", 5, 4}}));
        ScriptedMessages msgs;
        TSp_StorePdDlg dlg(day, "01", "");
        showCountWithBookStock(dlg, 2);
        if (QTest::currentTestFailed())
            return;
        const int item = dlg.qryDetail->fieldIndex(QStringLiteral("ItemCode"));
        const QString first = dlg.qryDetail->valueAt(0, item).toString();
        const QString second = dlg.qryDetail->valueAt(1, item).toString();
        const int number = dlg.grid->dataModel()->columnOfField(QStringLiteral("tkNumber"));
        QLineEdit* editor = test::typeIntoCell(dlg.grid, dlg.grid->model()->index(0, number), "8");
        QVERIFY(editor);
        if (way == "Down") {
            QTest::keyClick(editor, Qt::Key_Down);
        } else if (way == "click") {
            const QRect below = dlg.grid->visualRect(dlg.grid->model()->index(1, number));
            QTest::mouseClick(dlg.grid->viewport(), Qt::LeftButton, {}, below.center());
        } else {
            for (int i = 0; i < 4 && dlg.qryDetail->currentRow() == 0; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
        }
        QTRY_COMPARE(dlg.qryDetail->currentRow(), 1);
        QCOMPARE(dlg.qryDetail->state(), framework::DataSetState::Browse);
        editor = test::typeIntoCell(dlg.grid, dlg.grid->model()->index(1, number), "9");
        QVERIFY(editor);
        msgs.clear();
        dlg.btnPDClick();
        QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join(QLatin1Char('\n'))));
        QCOMPARE(test::stockOf(first, "01").number, 8.0);
        QCOMPARE(test::stockOf(second, "01").number, 9.0);
        for (const auto& [code, counted] : {std::pair{first, 8.0}, std::pair{second, 9.0}})
            QCOMPARE(db::scalar("SELECT tkNumber FROM Sp_TakeStockDetail WHERE ItemCode = :i",
                                {{"i", code}})
                         .toDouble(),
                     counted);
    }

    // Closing the count with a line typed and not written asks "数据未保存,是否保存?", by 取消
    // and by Esc alike, also when the line's value was refused: 是 writes the line and closes,
    // or keeps the dialog with the refusal told again; 否 drops it and closes; 取消 stays.
    void closingTheCountAsks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<int>("answer"); // 1 是, 0 否, -1 取消
        QTest::addColumn<bool>("closed");
        QTest::addColumn<double>("stored");
        QTest::newRow("refused, 取消, 是") << "2o" << false << 1 << false << 10.0;
        QTest::newRow("refused, 取消, 否") << "2o" << false << 0 << true << 10.0;
        QTest::newRow("refused, 取消, 取消") << "2o" << false << -1 << false << 10.0;
        QTest::newRow("8, 取消, 是") << "8" << false << 1 << true << 8.0;
        QTest::newRow("8 and Enter, Esc, 是") << "8" << true << 1 << true << 8.0;
        QTest::newRow("8 and Enter, Esc, 否") << "8" << true << 0 << true << 10.0;
        QTest::newRow("8 and Enter, Esc, 取消") << "8" << true << -1 << false << 10.0;
    }
    void closingTheCountAsks() {
        QFETCH(QString, typed);
        QFETCH(bool, byEscape);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(double, stored);
        test::TestDatabase fixture;
        test::seedStock();
        const QDate day = QDate::currentDate();
        QVERIFY(stockTakeAfterIntake(day, {{"A001", 10, 3}}));
        ScriptedMessages msgs;
        TSp_StorePdDlg dlg(day, "01", "");
        showCountWithBookStock(dlg, 1);
        if (QTest::currentTestFailed())
            return;
        const QModelIndex cell = dlg.grid->model()->index(
            0, dlg.grid->dataModel()->columnOfField(QStringLiteral("tkNumber")));
        QLineEdit* editor = test::typeIntoCell(dlg.grid, cell, typed);
        QVERIFY(editor);
        if (typed == QLatin1String("2o") || byEscape) {
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        if (typed == QLatin1String("2o")) // told, and the cell open again with the text
            QTRY_VERIFY(msgs.lastText().contains(QStringLiteral("[2o]")));
        msgs.clear();
        if (answer >= 0)
            msgs.answer(answer > 0);
        else
            msgs.answerStay();
        if (byEscape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        QTRY_VERIFY(!msgs.texts().isEmpty());
        QCOMPARE(msgs.texts().first(), QStringLiteral("数据未保存,是否保存?"));
        QCOMPARE(!dlg.isVisible(), closed);
        if (answer > 0 && !closed) // the refusal, told again
            QTRY_VERIFY(msgs.lastText().contains(QStringLiteral("[2o]")));
        QCOMPARE(db::scalar("SELECT tkNumber FROM Sp_TakeStockDetail WHERE ItemCode = 'A001'")
                     .toDouble(),
                 stored);
    }

    // A counted quantity or value emptied in its cell is refused where it is typed, never read
    // as 0: the line keeps its count and 开始盘点 changes no stock.
    void anEmptiedCountIsRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("实盘数量") << "tkNumber" << QStringLiteral("请输入实盘数量!");
        QTest::newRow("实盘金额") << "tkMoney" << QStringLiteral("请输入实盘金额!");
    }
    void anEmptiedCountIsRefused() {
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        test::seedStock();
        const QDate day = QDate::currentDate();
        QVERIFY(stockTakeAfterIntake(day, {{"A001", 10, 3}}));
        ScriptedMessages msgs;
        TSp_StorePdDlg dlg(day, "01", "");
        showCountWithBookStock(dlg, 1);
        if (QTest::currentTestFailed())
            return;
        const QVariant before = dlg.qryDetail->valueAt(0, dlg.qryDetail->fieldIndex(field));
        const QModelIndex cell =
            dlg.grid->model()->index(0, dlg.grid->dataModel()->columnOfField(field));
        QLineEdit* editor = test::typeIntoCell(dlg.grid, cell, QString());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(msgs.lastText(), refusal);
        QCOMPARE(dlg.qryDetail->valueAt(0, dlg.qryDetail->fieldIndex(field)), before);
        const test::StockState stock = test::stockOf("A001", "01");
        msgs.clear();
        dlg.btnPDClick();
        QCOMPARE(msgs.lastText(), refusal);
        QCOMPARE(test::stockOf("A001", "01").number, stock.number);
        QCOMPARE(test::stockOf("A001", "01").money, stock.money);
        QVERIFY(!db::exists("SELECT 1 FROM Sp_TakeStock WHERE shUser IS NOT NULL"));
    }

    // Goods counted are never worth nothing: 实盘金额 0.00 for a counted quantity is refused
    // naming 实盘金额 and 开始盘点 changes no stock; nothing counted may be worth 0.00.
    void aCountWorthNothingIsRefused_data() {
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("worth");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("3 counted, worth 0.00") << 3.0 << 0.0 << QStringLiteral("请输入实盘金额!");
        QTest::newRow("3 counted, worth 9.00") << 3.0 << 9.0 << QString();
        QTest::newRow("none counted, worth 0.00") << 0.0 << 0.0 << QString();
    }
    void aCountWorthNothingIsRefused() {
        QFETCH(double, counted);
        QFETCH(double, worth);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        test::seedStock();
        const QDate day = QDate::currentDate();
        QVERIFY(stockTakeAfterIntake(day, {{"A001", 10, 3}}));
        ScriptedMessages msgs;
        TSp_StorePdDlg dlg(day, "01", "");
        dlg.btnGetBookStockClick();
        QCOMPARE(dlg.qryDetail->rowCount(), 1);
        QVERIFY(dlg.qryDetail->edit());
        dlg.qryDetail->setValue("tkNumber", counted);
        dlg.qryDetail->setValue("tkMoney", worth);
        msgs.clear();
        dlg.btnPDClick();
        if (refusal.isEmpty()) {
            QCOMPARE(test::stockOf("A001", "01").number, counted);
            QCOMPARE(test::stockOf("A001", "01").money, worth);
            return;
        }
        QCOMPARE(msgs.lastText(), refusal);
        QVERIFY(dlg.qryDetail->isEditing());
        QCOMPARE(dlg.qryDetail->number("tkNumber"), counted);
        QCOMPARE(test::stockOf("A001", "01").number, 10.0);
        QCOMPARE(test::stockOf("A001", "01").money, 30.0);
        QVERIFY(!db::exists("SELECT 1 FROM Sp_TakeStock WHERE shUser IS NOT NULL"));
    }

    // 删除 is the generic delete: nothing to delete, the question, the stock-take with its lines
    // and the operation-log row "5" together; a count posted meanwhile refuses it.
    void stockTakeDelete() {
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSp_TakeStockfrm page;
        QVERIFY(test::showActive(page));
        page.grid->setFocus();
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可删除数据!"));

        const QVariant today = db::toDbDate(QDate::currentDate());
        db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES "
                    "(:d, '01', ''), (:d2, '02', '0201')",
                    {{"d", today}, {"d2", today}});
        pro_GetBookStock(QDate::currentDate(), "01", "", "A001");
        page.btnQDClick();
        QCOMPARE(page.MainData->rowCount(), 2);
        QVERIFY(page.MainData->locate("storeCode", "01"));
        msgs.clear();
        msgs.answer(false);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("是否删除此数据？"));
        QCOMPARE(page.MainData->rowCount(), 2);
        msgs.answer(true);
        page.actDelete->trigger();
        QCOMPARE(page.MainData->rowCount(), 1);
        QVERIFY(!db::exists("SELECT 1 FROM Sp_TakeStock WHERE storeCode = '01'"));
        QVERIFY(!db::exists("SELECT 1 FROM Sp_TakeStockDetail"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '盘点作业' AND "
                            "DO_TH = '5'")
                     .toInt(),
                 1);

        // Counted at another workstation after this list was read.
        db::execute("UPDATE Sp_TakeStock SET shUser = 'boss'");
        msgs.clear();
        msgs.answer(true);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("已盘点不能删除"));
        QVERIFY(db::exists("SELECT 1 FROM Sp_TakeStock WHERE storeCode = '02'"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE DO_TH = '5'").toInt(), 1);
    }

    void entriesOpenTheirPages_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("actSPKC") << "actSPKC" << "商品库存";
        QTest::newRow("actKCYJ") << "actKCYJ" << "库存预警";
        QTest::newRow("actMonthStock") << "actMonthStock" << "库存月结";
        QTest::newRow("actYFZW") << "actYFZW" << "应付账务";
        // clang-format on
        const char* documentPages[][2] = {
            {"actCGRK", "采购入库"}, {"actCGTH", "采购退货"},       {"actLLCK", "领料出库"},
            {"actTLRK", "退料入库"}, {"actPKCK", "盘亏出库"},       {"actPYRK", "盘盈入库"},
            {"actCKDB", "仓库调拨"}, {"actGYSPrice", "供应商价格"}, {"actCGDD", "采购订单"}};
        for (const auto& p : documentPages)
            QTest::newRow(p[0]) << QString::fromLatin1(p[0]) << QString::fromUtf8(p[1]);
    }
    void entriesOpenTheirPages() {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        test::TestDatabase fixture;
        test::seedStock();
        test::AllRights rights;
        ScriptedMessages msgs;
        stock::registerScreens();
        const auto factory = shell::ScreenCatalogue::instance().pageFactory(action);
        QVERIFY(factory);
        std::unique_ptr<QWidget> page(factory(nullptr));
        QCOMPARE(page->windowTitle(), caption);
        QVERIFY(test::showActive(*page));
        QVERIFY(msgs.shown().empty());
    }
};

QTEST_MAIN(TstStockPages)
#include "tst_stock_pages.moc"
