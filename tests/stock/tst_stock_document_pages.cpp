#include "StockFixtures.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/DateFilter.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/TDoHelp_frm.h"
#include "stock/documents/DocumentEditPanel.h"
#include "stock/documents/StockDocumentPages.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/widgets/PickerEdit.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/TextClicks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::stock;
using framework::DataSet;
using vadu::ScriptedMessages;

namespace {

using test::shoot;

// Supplier S1, 华联, of type 01: the one the documents here are bought from.
void addSupplier() {
    db::execute("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode) VALUES ('S1', '华联', "
                "'01')");
}

// Adds a header on the page through its insert and save actions; true when saved.
bool addHeader(StockDocumentPage& page, const QString& vou, const QVariantMap& values) {
    page.cxgrd1->setFocus(); // the actions work on the dataset that has the focus
    page.actInset->trigger();
    if (page.MainData->state() != framework::DataSetState::Insert)
        return false;
    page.MainData->setValue("vouCode", vou);
    for (auto it = values.begin(); it != values.end(); ++it)
        page.MainData->setValue(it.key(), it.value());
    page.actSave->trigger();
    return page.MainData->state() == framework::DataSetState::Browse;
}

// Adds a line (or changes the current one when `change`); true when posted.
bool postLine(StockDocumentPage& page, const QString& item, const QVariant& price,
              const QVariant& number, bool change = false) {
    DataSet* lines = page.qryDetail;
    lines->setReadOnly(false);
    if (!(change ? lines->edit() : lines->append()))
        return false;
    lines->setValue("ItemCode", item);
    lines->setValue("price", price);
    if (number.isValid())
        lines->setValue(page.kind().lineMinimum ? "Minimum" : "number", number);
    const bool posted = lines->post();
    if (!posted)
        lines->cancel();
    return posted;
}

QStringList pickerItems(StockDocumentPage& page) {
    const framework::PickerQuery q = page.itemPickerQuery();
    db::Sql s(q.sql);
    s.bind(q.params).exec();
    QStringList items;
    while (s.next())
        items << s.value(0).toString();
    return items;
}

// Runs `open`; a pick list that opens has its first row picked. True when one opened.
bool pickFirstRow(const std::function<void()>& open) {
    bool opened = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* list = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
        if (!list || !list->isVisible())
            return;
        timer.stop();
        opened = true;
        list->cxGrid1->setCurrentIndex(list->cxGrid1->model()->index(0, 0));
        list->btnOKClick();
    });
    timer.start();
    open();
    timer.stop();
    return opened;
}

// A logged-in user with every right over the stock fixture.
struct LoggedIn {
    TPubDM dm;
    test::TestDatabase fixture;
    test::AllRights rights;
    bool ok = false;
    LoggedIn() {
        ok = dm.openLogin("admin");
        test::seedStock();
    }
};

} // namespace

class TstStockDocumentPages : public QObject {
    Q_OBJECT

private slots:
    // The number button of every document page draws its kind's next number into an empty
    // number while a new header is entered; a typed number stays, and a saved header's number
    // is not replaced.
    void numberButton_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("code");
        const char* pages[][2] = {
            {"TSp_CGRKfrm", "PI"}, {"TSp_CGTHfrm", "PT"},     {"TSp_LLCKfrm", "LO"},
            {"TSp_TLRKfrm", "LO"}, {"TSp_PKCKfrm", "PK"},     {"TSp_PYRKfrm", "PY"},
            {"TSp_CKDBfrm", "TO"}, {"TSp_SupPricefrm", "BJ"}, {"TSp_PurchaseOrderfrm", "PO"}};
        for (const auto& p : pages)
            QTest::newRow(p[0]) << QString::fromLatin1(p[0]) << QString::fromLatin1(p[1]);
    }
    void numberButton() {
        QFETCH(QString, page);
        QFETCH(QString, code);
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        StockDocumentPage doc(documentPageKind(page), nullptr);
        QVERIFY(test::showActive(doc));
        QCOMPARE(doc.kind().numberCode, code);
        // Browsing: nothing to number.
        doc.edtvouCodeButtonClick();
        QCOMPARE(doc.MainData->state(), framework::DataSetState::Browse);
        doc.cxgrd1->setFocus();
        doc.actInset->trigger();
        QCOMPARE(doc.MainData->state(), framework::DataSetState::Insert);
        doc.MainData->setValue("vouCode", "A1");
        doc.edtvouCodeButtonClick();
        QCOMPARE(doc.MainData->text("vouCode"), QStringLiteral("A1"));
        doc.MainData->setValue("vouCode", "");
        doc.edtvouCodeButtonClick();
        const QString first = doc.MainData->text("vouCode");
        QVERIFY2(first.startsWith(code), qPrintable(first));
        QVERIFY(first.size() > code.size() && first.size() <= 16);
        doc.edtvouCodeButtonClick(); // filled now: kept
        QCOMPARE(doc.MainData->text("vouCode"), first);
        doc.actCancel->trigger();
        doc.actInset->trigger();
        doc.edtvouCodeButtonClick();
        const QString second = doc.MainData->text("vouCode");
        QVERIFY(second.startsWith(code));
        QVERIFY(second != first);
        doc.actCancel->trigger();
    }

    // The number button draws in the document's month, whatever today is; a header whose
    // date is cleared takes the program clock's.
    void numberTakesTheDocumentsMonth_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("number");
        QTest::newRow("dated last month") << QDate(2026, 3, 20) << "PI26030001";
        QTest::newRow("no date") << QDate() << "PI26040001";
    }
    void numberTakesTheDocumentsMonth() {
        QFETCH(QDate, date);
        QFETCH(QString, number);
        LoggedIn env;
        QVERIFY(env.ok);
        FixedClock clock(QDateTime(QDate(2026, 4, 15), QTime(10, 0)));
        ScriptedMessages msgs;
        StockDocumentPage doc(documentPageKind("TSp_CGRKfrm"), nullptr);
        QVERIFY(test::showActive(doc));
        doc.cxgrd1->setFocus();
        doc.actInset->trigger();
        QCOMPARE(doc.MainData->state(), framework::DataSetState::Insert);
        doc.MainData->setValue("vouDate", db::toDbDate(date));
        doc.edtvouCodeButtonClick();
        QCOMPARE(doc.MainData->text("vouCode"), number);
        doc.actCancel->trigger();
    }

    // A receipt entered on its page: another kind's number refused, then saved, its number
    // read-only afterwards; lines with one item once; the amount follows; audited, it is
    // stamped and closed to changes; un-audited it opens again.
    void receiptLifecycle() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        test::addDocument("X1", "F1", QDate::currentDate(), {});
        TSp_CGRKfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.MainData->rowCount(), 0); // today's receipts only
        const QVariantMap header{{"storeCode", "01"}, {"supCode", "S1"}};
        QVERIFY(!addHeader(page, "X1", header));
        QCOMPARE(msgs.lastText(), QStringLiteral("[X1]不能建立重复数据,请查证!"));
        page.actCancel->trigger();
        QVERIFY(!addHeader(page, "PI1", {{"storeCode", "01"}, {"supCode", ""}}));
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入供应商!"));
        page.actCancel->trigger();
        QVERIFY(!addHeader(page, "PI1",
                           {{"storeCode", "01"}, {"StoreSpaceCode", "0201"}, {"supCode", "S1"}}));
        QCOMPARE(msgs.lastText(), QStringLiteral("仓位编码[0201]不存在,请查证!"));
        page.actCancel->trigger();
        QVERIFY(addHeader(page, "PI1", header));
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(page.MainData->field("vouCode").isReadOnly());
        QCOMPARE(db::scalar("SELECT bill_no FROM Sp_mio WHERE vouCode='PI1'").toString(),
                 QStringLiteral("E1"));
        // Re-saving with its own number passes.
        page.cxgrd1->setFocus();
        page.actEdit->trigger();
        page.MainData->setValue("Memo", "改");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));

        // Lines: the item once; 0 passes; an empty price is refused.
        QVERIFY(postLine(page, "A001", 2.5, 4));
        QCOMPARE(page.qryDetail->number("payMoney"), 10.0);
        QVERIFY(!postLine(page, "A001", 3, 1));
        QCOMPARE(msgs.lastText(), QStringLiteral("[A001]不能建立重复数据,请查证!"));
        QVERIFY(!postLine(page, "B002", QString(), 1));
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入价格!"));
        QVERIFY(postLine(page, "B002", 0, 0));
        QVERIFY(test::moveTo(page.qryDetail, "ItemCode", "B002"));
        QVERIFY(!postLine(page, "A001", 1, 1, true));
        QCOMPARE(msgs.lastText(), QStringLiteral("[A001]不能建立重复数据,请查证!"));
        QVERIFY(test::moveTo(page.qryDetail, "ItemCode", "B002"));
        QVERIFY(postLine(page, "B002", 5, 2, true)); // the same item again passes
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_mio WHERE vouCode='PI1'").toDouble(), 20.0);
        // The list's 金额 follows the lines at once, a deleted line included.
        QCOMPARE(page.MainData->number("PayMoney"), 20.0);
        QVERIFY(test::moveTo(page.qryDetail, "ItemCode", "B002"));
        page.qryDetail->setReadOnly(false);
        QVERIFY(page.qryDetail->remove());
        QCOMPARE(page.MainData->number("PayMoney"), 10.0);
        QVERIFY(postLine(page, "B002", 5, 2));
        QCOMPARE(page.MainData->number("PayMoney"), 20.0);
        QCOMPARE(page.MainData->state(), framework::DataSetState::Browse);
        shoot(page, "actCGRK-entered");

        // Audit: nothing while a line is edited; asked, answered, the list queried again.
        page.qryDetail->setReadOnly(false);
        page.qryDetail->edit();
        msgs.clear();
        page.actShenHeExecute();
        QVERIFY(msgs.shown().empty());
        page.qryDetail->cancel();
        page.actShenHeExecute();
        QCOMPARE(msgs.shown().front().text, QStringLiteral("是否审核此信息？"));
        QCOMPARE(msgs.lastText(), QStringLiteral("审核成功!"));
        QCOMPARE(test::stockOf("A001", "01").number, 4.0);
        QVERIFY(test::moveTo(page.MainData, "vouCode", "PI1"));
        QVERIFY(page.isAuditedRow(page.MainData->currentRow()));
        QVERIFY(!page.editPanel().stamp->isHidden());
        page.editPanel().frame->show();
        shoot(page, "actCGRK-audited");
        page.actEditExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("已审核不能编辑"));
        page.actDeleteExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("已审核不能删除"));
        page.qryDetail->setReadOnly(false);
        QVERIFY(!page.qryDetail->append());
        QCOMPARE(msgs.lastText(), QStringLiteral("已审核不能新增"));
        page.actFanShenExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("反审核成功!"));
        QCOMPARE(test::stockOf("A001", "01").number, 0.0);
        QVERIFY(page.editPanel().stamp->isHidden());
    }

    // Codes typed into the header's boxes are picks: each fills its name as picking it does,
    // and the saved document shows them in the list without being read again. A code the list
    // does not offer (an unknown supplier, a staff member who is no buyer, no staff at all) is
    // refused, kept in its box with the focus, and stops the save until it is mended.
    void typedHeaderCodesArePicks() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        db::execute(
            "INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isBuyer) "
            "VALUES ('P1', '李采购', '01', '01', 'y'), ('E001', '张教练', '01', '01', 'n')");
        TSp_CGRKfrm page;
        QVERIFY(test::showActive(page));
        page.cxgrd1->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
        page.MainData->setValue("vouCode", "PI7");
        const DocumentEditPanel& head = page.editPanel();
        struct Case {
            PickerEdit* box;
            QString code;
            QString nameField;
            QString name; // empty: refused
        };
        PickerEdit* buyer = head.picker(HeadField::Buyer);
        QVERIFY(buyer);
        const QList<Case> cases{
            {head.store, "02", "storeName", QStringLiteral("分仓")},
            {head.space, "0201", "StoreSpaceName", QStringLiteral("二号架")},
            {head.picker(HeadField::Supplier), "S9", "supName", QString()},
            {head.picker(HeadField::Supplier), "S1", "supName", QStringLiteral("华联")},
            {buyer, "E001", "Pname", QString()},
            {buyer, "ZZZ", "Pname", QString()},
        };
        for (const Case& c : cases) {
            QLineEdit* box = c.box->edit();
            box->setFocus();
            box->selectAll();
            msgs.clear();
            QTest::keyClicks(box, c.code);
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY2(page.MainData->text(c.nameField) == c.name, qPrintable(c.code));
            QCOMPARE(c.box->nameEdit()->text(), c.name);
            if (c.name.isEmpty()) {
                QCOMPARE(msgs.texts(),
                         QStringList{QStringLiteral("[%1]不存在,请查证!").arg(c.code)});
                QCOMPARE(box->text(), c.code);
                QCOMPARE(QApplication::focusWidget(), box);
            } else {
                QCOMPARE(msgs.texts(), QStringList());
            }
        }
        // The refused buyer stands: the save says so again and stores nothing.
        page.cxgrd1->setFocus();
        msgs.clear();
        page.actSave->trigger();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("[ZZZ]不存在,请查证!")});
        QCOMPARE(QApplication::focusWidget(), buyer->edit());
        QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
        QVERIFY(!db::exists("SELECT 1 FROM Sp_mio WHERE vouCode = 'PI7'"));
        buyer->edit()->selectAll();
        QTest::keyClicks(buyer->edit(), "P1");
        QTest::keyClick(buyer->edit(), Qt::Key_Tab);
        QCOMPARE(buyer->edit()->text(), QStringLiteral("P1"));
        QCOMPARE(page.MainData->text("Pname"), QStringLiteral("李采购"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QAbstractItemModel* list = page.cxgrd1->model();
        QStringList row;
        for (int column = 0; column < list->columnCount(); ++column)
            row << list->index(page.MainData->currentRow(), column).data().toString();
        QVERIFY2(row.contains(QStringLiteral("华联")) && row.contains(QStringLiteral("分仓")),
                 qPrintable(row.join('|')));
    }

    // The line's price and quantity edits are plain text edits on either engine; what is
    // typed is read by the one parse of typed numbers when the line is posted.
    void typedLineNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: posted
        QTest::addColumn<double>("number");
        for (const char* t : {"nan", "inf", "-inf", "1e308", "1e12", "7e", "0x10", "1,5"})
            QTest::newRow(t)
                << QString(t)
                << QStringLiteral("[数量]中输入的[%1]不是有效的数值,请重新输入!").arg(t) << 0.0;
        // clang-format off
        QTest::newRow("0.005") << "0.005" << "[数量]最多只能有2位小数,请重新输入!" << 0.0;
        QTest::newRow(" 7 ") << " 7 " << QString() << 7.0;
        QTest::newRow("full-width") << QStringLiteral("\uFF11\uFF12") << QString() << 12.0;
        // clang-format on
    }
    void typedLineNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, number);
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        TSp_CGRKfrm page;
        QVERIFY(test::showActive(page));
        QVERIFY(addHeader(page, "PI1", {{"storeCode", "01"}, {"supCode", "S1"}}));
        DataSet* lines = page.qryDetail;
        lines->setReadOnly(false);
        QVERIFY(lines->append());
        lines->setValue("ItemCode", "A001");
        for (auto [edit, text] : {std::pair{page.lineStrip().price, QStringLiteral("2")},
                                  std::pair{page.lineStrip().number, typed}}) {
            edit->setText(text);
            emit edit->textEdited(text);
        }
        const bool posted = lines->post();
        QCOMPARE(posted, message.isEmpty());
        if (!posted) {
            QCOMPARE(msgs.lastText(), message);
            lines->cancel();
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_mioDetail").toInt(), 0);
            return;
        }
        QCOMPARE(db::scalar("SELECT number FROM Sp_mioDetail WHERE vouCode = 'PI1'").toDouble(),
                 number);
        QCOMPARE(db::scalar("SELECT payMoney FROM Sp_mioDetail WHERE vouCode = 'PI1'").toDouble(),
                 number * 2);
    }

    // The line strip takes keys only for a line being added or edited: before Ctrl+I, Tab
    // passes its boxes by, and what is typed after a click is not dropped in silence (the
    // clerk is told how to get a line); after it, the typed item code and quantity reach the
    // line.
    void lineStripTakesKeysOnlyForALine() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        TSp_CGRKfrm page;
        QVERIFY(test::showActive(page));
        QVERIFY(addHeader(page, "PI1", {{"storeCode", "01"}, {"supCode", "S1"}}));
        const auto& strip = page.lineStrip();
        for (QLineEdit* box : {strip.item->edit(), strip.price, strip.number}) {
            QVERIFY(box->isReadOnly());
            QVERIFY(!(box->focusPolicy() & Qt::TabFocus));
        }
        for (QLineEdit* box : {strip.item->edit(), strip.price, strip.number}) {
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(box->hasFocus());
            msgs.clear();
            QTest::keyClicks(box, "1001");
            QCOMPARE(box->text(), QString());
            QVERIFY2(msgs.texts().value(0) == stock::lineStripIdleText(),
                     qPrintable(box->objectName() + ": " + msgs.texts().join('|')));
        }
        strip.grid->setFocus();
        QTest::keyClick(strip.grid, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(page.qryDetail->state() == framework::DataSetState::Insert);
        QCOMPARE(QApplication::focusWidget(), strip.item->edit());
        for (QLineEdit* box : {strip.item->edit(), strip.price, strip.number}) {
            QVERIFY(!box->isReadOnly());
            QVERIFY(box->focusPolicy() & Qt::TabFocus);
        }
        QTest::keyClicks(strip.item->edit(), "A001");
        QCOMPARE(page.qryDetail->text("ItemCode"), QStringLiteral("A001"));
        strip.number->setFocus();
        QTest::keyClicks(strip.number, "3");
        QCOMPARE(page.qryDetail->value("number").toDouble(), 3.0);
    }

    // A line entered by keys alone on a page among others (as in the main window's page tabs,
    // with more controls after it): a typed item code fills the name, unit, default price and
    // type as picking does, and one the picker does not offer is refused; Tab past the last line
    // box stays on the page, so Ctrl+S saves; Ctrl+Tab moves between the header and the lines
    // instead of leaving for another page.
    void lineEnteredByKeys() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* tabs = new QTabWidget(&window);
        auto* page = new TSp_CGRKfrm;
        tabs->addTab(page, QStringLiteral("采购入库"));
        tabs->addTab(new QLabel(QStringLiteral("手牌开单")), QStringLiteral("手牌开单"));
        column->addWidget(tabs);
        column->addWidget(new QLineEdit(&window)); // a control after the pages
        QVERIFY(test::showActive(window));
        QVERIFY(addHeader(*page, "PI1", {{"storeCode", "01"}, {"supCode", "S1"}}));
        const auto& strip = page->lineStrip();
        const auto focused = [] { return QApplication::focusWidget(); };

        // Ctrl+Tab from the header's list into the lines, and back.
        page->cxgrd1->setFocus();
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(focused(), static_cast<QWidget*>(strip.grid));
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(focused(), page->editPanel().number->edit()); // the header's first box
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);

        QTest::keyClick(focused(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(focused(), strip.item->edit());
        // A code the picker does not offer is refused, by Tab or Enter, and kept with the
        // focus; the save meets it again and stores no line.
        for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            msgs.clear();
            strip.item->edit()->selectAll();
            QTest::keyClicks(focused(), "Z9");
            QTest::keyClick(focused(), leave);
            QCOMPARE(msgs.texts(), QStringList{QStringLiteral("[Z9]不存在,请查证!")});
            QCOMPARE(strip.item->edit()->text(), QStringLiteral("Z9"));
            QCOMPARE(focused(), strip.item->edit());
            QCOMPARE(page->qryDetail->text("ItemName"), QString());
        }
        msgs.clear();
        strip.price->setFocus();
        QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("[Z9]不存在,请查证!")});
        QCOMPARE(focused(), strip.item->edit());
        QVERIFY(page->qryDetail->isEditing());
        QVERIFY(!db::exists("SELECT 1 FROM Sp_mioDetail WHERE vouCode = 'PI1'"));
        // The item's own code fills the line on leaving as its pick does.
        strip.item->edit()->selectAll();
        QTest::keyClicks(focused(), "A001");
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(strip.item->edit()->text(), QStringLiteral("A001"));
        const auto item = db::firstRow(
            "SELECT a.ItemName, c.UnitName, a.Price, b.ItemTypeName FROM Sp_ItemDetail a LEFT "
            "JOIN Sp_Unit c ON c.UnitCode = a.UnitCode LEFT JOIN Sp_ItemType b ON "
            "b.ItemTypeCode = a.ItemTypeCode WHERE a.ItemCode = 'A001'");
        QVERIFY(item);
        QVERIFY(!item->value(0).toString().isEmpty());
        QCOMPARE(page->qryDetail->text("ItemName"), item->value(0).toString());
        QCOMPARE(page->qryDetail->text("UnitName"), item->value(1).toString());
        QCOMPARE(page->qryDetail->number("price"), item->value(2).toDouble());
        QCOMPARE(page->qryDetail->text("ItemTypeName"), item->value(3).toString());
        // A price typed afterwards stays when the item box is left again.
        strip.price->setFocus();
        strip.price->selectAll();
        QTest::keyClicks(focused(), "2.5");
        strip.item->edit()->setFocus();
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(page->qryDetail->number("price"), 2.5);

        strip.number->setFocus();
        QTest::keyClicks(focused(), "4");
        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY(page->isAncestorOf(focused()));
        QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT payMoney FROM Sp_mioDetail WHERE vouCode = 'PI1' AND "
                            "ItemCode = 'A001'")
                     .toDouble(),
                 10.0);
    }

    // A line's amount is its price times its quantity in whole cents, in the strip's 金额 box
    // while it is entered and in the stored line and total: 3 at 3.335 is 10.01.
    void lineAmountInWholeCents() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        TSp_CGRKfrm page;
        QVERIFY(test::showActive(page));
        QVERIFY(addHeader(page, "PI1", {{"storeCode", "01"}, {"supCode", "S1"}}));
        DataSet* lines = page.qryDetail;
        lines->setReadOnly(false);
        QVERIFY(lines->append());
        lines->setValue("ItemCode", "A001");
        lines->setValue("price", 3.335); // as the item picker sets a price of three decimals
        QLineEdit* number = page.lineStrip().number;
        number->setText(QStringLiteral("3"));
        emit number->textEdited(number->text());
        QCOMPARE(page.lineStrip().amount->text(), QStringLiteral("10.01"));
        QVERIFY(lines->post());
        for (const char* sql : {"SELECT payMoney FROM Sp_mioDetail WHERE vouCode = 'PI1'",
                                "SELECT PayMoney FROM Sp_mio WHERE vouCode = 'PI1'"}) {
            const double stored = db::scalar(QString::fromLatin1(sql)).toDouble();
            QVERIFY2(stored == 10.01, qPrintable(QString::number(stored, 'g', 17)));
        }
    }

    void auditWithoutLines() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        test::addDocument("PY1", "PY", QDate::currentDate(), {});
        TSp_PYRKfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.MainData->rowCount(), 1);
        msgs.clear();
        page.actShenHeExecute();
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(msgs.lastText(), QStringLiteral("请增加明细数据!"));
        // A new loss or gain takes its place from the query panel.
        page.queryPanel().criterion(Criterion::Store)->setText("02");
        page.queryPanel().criterion(Criterion::Space)->setText("0201");
        page.cxgrd1->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.MainData->text("storeCode"), QStringLiteral("02"));
        QCOMPARE(page.MainData->text("StoreSpaceCode"), QStringLiteral("0201"));
        // The number of the new document takes typing, though a saved one was shown before.
        QLineEdit* number = page.editPanel().number->edit();
        QVERIFY(!number->isReadOnly());
        number->setFocus();
        QTest::keyClicks(number, "PY2");
        QCOMPARE(page.MainData->text("vouCode"), QStringLiteral("PY2"));
        // No lines before the header is saved.
        page.qryDetail->setReadOnly(false);
        QVERIFY(!page.qryDetail->append());
        QCOMPARE(msgs.lastText(), QStringLiteral("请先增加主表!"));
    }

    // The in-stock picker of the return and the requisition offers what the document's store
    // holds at its space, nothing without a store.
    void inStockPicker() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        test::addDocument("PI1", "E1", QDate::currentDate(), {{"A001", 5, 2}});
        test::addDocument("PI2", "E1", QDate::currentDate(), {{"B002", 5, 2}}, "01", "0101");
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        auditStockDocument("PI2", "admin", AuditMode::Audit);
        TSp_LLCKfrm page;
        QVERIFY(test::showActive(page));
        page.cxgrd1->setFocus();
        page.actInset->trigger();
        QCOMPARE(pickerItems(page), QStringList());
        page.MainData->setValue("storeCode", "01");
        QCOMPARE(pickerItems(page), QStringList{"A001"});
        page.MainData->setValue("StoreSpaceCode", "0101");
        QCOMPARE(pickerItems(page), QStringList{"B002"});
        shoot(page, "actLLCK");
        page.MainData->setValue("storeCode", "02");
        QCOMPARE(pickerItems(page), QStringList());
        page.actCancel->trigger();
        // The receipt offers every stock item.
        TSp_CGRKfrm receipt;
        QCOMPARE(pickerItems(receipt), (QStringList{"A001", "B002"}));
    }

    // A transfer names a source store; its space must belong to it.
    void transferHeader() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        TSp_CKDBfrm page;
        QVERIFY(test::showActive(page));
        QVERIFY(!page.actExport->isVisible());
        QVERIFY(!addHeader(page, "TO1", {{"storeCode", "02"}}));
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入调出仓库编码!"));
        page.MainData->setValue("storeCode1", "01");
        page.MainData->setValue("StoreSpaceCode1", "0201");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("调出仓位编码[0201]不存在,请查证!"));
        page.MainData->setValue("StoreSpaceCode1", "0101");
        // Dated before the listed day: it stays current for its lines all the same.
        page.MainData->setValue("vouDate", db::toDbDate(QDate::currentDate().addDays(-1)));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(postLine(page, "A001", 1, 3));
        QCOMPARE(page.MainData->text("vouCode"), QStringLiteral("TO1"));
        QCOMPARE(page.qryDetail->text("ItemName"), QStringLiteral("矿泉水"));
        page.queryPanel().dates[2]->setTicked(false);
        page.queryPanel().dates[3]->setTicked(false);
        page.actOKExecute();
        QVERIFY(test::moveTo(page.MainData, "vouCode", "TO1"));
        page.editPanel().frame->show();
        shoot(page, "actCKDB");
        page.actShenHeExecute();
        QVERIFY(msgs.lastText().startsWith(QStringLiteral("审核成功!")));
        QCOMPARE(test::stockOf("A001", "01", "0101").number, -3.0);
        QCOMPARE(test::stockOf("A001", "02").number, 3.0);
    }

    // Quotes: audited twice answers "已审核!", un-audited twice "未审核!"; an order's picker
    // offers the latest audited quote, whose minimum the order's lines must reach; the order's
    // audit writes its total.
    void quoteAndOrder() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        TSp_SupPricefrm quotes;
        QVERIFY(test::showActive(quotes));
        QVERIFY(addHeader(quotes, "BJ1", {{"supCode", "S1"}}));
        QVERIFY(postLine(quotes, "A001", 2.5, 10));
        QVERIFY(postLine(quotes, "B002", 3, 0));
        QVERIFY(addHeader(quotes, "BJ2", {{"supCode", "S1"}}));
        QVERIFY(postLine(quotes, "A001", 9, 1));
        quotes.actOKExecute();
        QCOMPARE(quotes.MainData->rowCount(), 2); // every quote, not only today's
        QVERIFY(test::moveTo(quotes.MainData, "vouCode", "BJ1"));
        quotes.actShenHeExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("审核成功!"));
        QVERIFY(test::moveTo(quotes.MainData, "vouCode", "BJ1"));
        msgs.clear();
        quotes.actShenHeExecute();
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(msgs.lastText(), QStringLiteral("已审核!"));
        QVERIFY(test::moveTo(quotes.MainData, "vouCode", "BJ2"));
        quotes.actFanShenExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("未审核!"));
        QVERIFY(test::moveTo(quotes.MainData, "vouCode", "BJ1"));
        quotes.editPanel().frame->show();
        shoot(quotes, "actGYSPrice");

        TSp_PurchaseOrderfrm orders;
        QVERIFY(test::showActive(orders));
        QVERIFY(!orders.actDesign->isVisible());
        QVERIFY(addHeader(orders, "PO1", {{"supCode", "S1"}}));
        // BJ2 is newer but not audited: BJ1 feeds the picker.
        QCOMPARE(pickerItems(orders), (QStringList{"A001", "B002"}));
        QCOMPARE(orders.rememberedQuote(), QStringLiteral("BJ1"));
        QVERIFY(!postLine(orders, "A001", 2.5, 9));
        QCOMPARE(msgs.lastText(), QStringLiteral("采购数量【9】小于供应商的最小采购量【10】!"));
        QVERIFY(postLine(orders, "A001", 2.5, 10));
        QVERIFY(postLine(orders, "B002", 3, 4));
        QCOMPARE(orders.qryDetail->sum("payMoney"), 37.0);
        orders.actOKExecute();
        QVERIFY(test::moveTo(orders.MainData, "vouCode", "PO1"));
        orders.actShenHeExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("审核成功!"));
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_PO WHERE vouCode='PO1'").toDouble(), 37.0);
        QVERIFY(test::moveTo(orders.MainData, "vouCode", "PO1"));
        orders.editPanel().frame->show();
        shoot(orders, "actCGDD");
        orders.actFanShenExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("反审核成功!"));
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_PO WHERE vouCode='PO1'").toDouble(), 0.0);
        // Deleting an order takes its lines with it.
        QVERIFY(test::moveTo(orders.MainData, "vouCode", "PO1"));
        orders.cxgrd1->setFocus();
        orders.actDelete->trigger();
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_PODetail").toInt(), 0);
    }

    // A month typed over the year of 报价日期 is no date: the text as it stands is refused
    // and kept, and nothing is saved (before, the box kept the old day beside it and saved
    // 2023-02-06 with "保存成功!").
    void aMonthTypedOverTheYearIsRefused() {
        LoggedIn env;
        QVERIFY(env.ok);
        ScriptedMessages msgs;
        addSupplier();
        TSp_SupPricefrm quotes;
        QVERIFY(test::showActive(quotes));
        quotes.cxgrd1->setFocus();
        quotes.actInset->trigger();
        QCOMPARE(quotes.MainData->state(), framework::DataSetState::Insert);
        quotes.MainData->setValue("vouCode", "BJ9");
        quotes.MainData->setValue("supCode", "S1");
        framework::EntryDateEdit* date = quotes.editPanel().date;
        date->setDate(QDate(2024, 5, 6));
        date->setFocus();
        test::clickIntoText(date, 2); // between the second and third digit of the year
        QTest::keyClicks(date, "2023-02");
        msgs.clear();
        quotes.actSave->trigger();
        const QString kept = QStringLiteral("202023-0224-05-06");
        QCOMPARE(msgs.texts(), QStringList{framework::refusedDateText(kept)});
        QCOMPARE(date->text(), kept);
        QCOMPARE(quotes.MainData->state(), framework::DataSetState::Insert);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_SupPrice WHERE vouCode = 'BJ9'").toInt(), 0);
        quotes.actCancel->trigger();
    }

    // The "…" beside each picked header field of the quote and the order opens its list on a
    // new header and fills the code and the name of the row picked. These headers have no
    // department, which only the person list of the requisitions depends on.
    void purchaseHeaderPickers_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        const int supplier = int(HeadField::Supplier);
        const int checkout = int(HeadField::CheckoutType);
        const int buyer = int(HeadField::OrderBuyer);
        QTest::newRow("quote supplier") << "TSp_SupPricefrm" << supplier << "supCode"
                                        << "supName"
                                        << "S1"
                                        << "华联";
        QTest::newRow("quote checkout") << "TSp_SupPricefrm" << checkout << "CheckoutTypeCode"
                                        << "CheckoutTypeName"
                                        << "Cash"
                                        << "现金";
        QTest::newRow("order supplier") << "TSp_PurchaseOrderfrm" << supplier << "supCode"
                                        << "supName"
                                        << "S1"
                                        << "华联";
        QTest::newRow("order checkout") << "TSp_PurchaseOrderfrm" << checkout << "CheckoutTypeCode"
                                        << "CheckoutTypeName"
                                        << "Cash"
                                        << "现金";
        QTest::newRow("order buyer") << "TSp_PurchaseOrderfrm" << buyer << "POPnl"
                                     << "Pname"
                                     << "P1"
                                     << "李采购";
    }
    void purchaseHeaderPickers() {
        QFETCH(QString, page);
        QFETCH(int, field);
        QFETCH(QString, codeField);
        QFETCH(QString, nameField);
        QFETCH(QString, code);
        QFETCH(QString, name);
        LoggedIn env;
        QVERIFY(env.ok);
        db::execute("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode, OrderID) VALUES "
                    "('S1', '华联', '01', 1)");
        db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isBuyer) "
                    "VALUES ('P1', '李采购', '01', '01', 'y')");
        ScriptedMessages msgs;
        StockDocumentPage doc(documentPageKind(page), nullptr);
        QVERIFY(test::showActive(doc));
        doc.cxgrd1->setFocus();
        doc.actInset->trigger();
        QCOMPARE(doc.MainData->state(), framework::DataSetState::Insert);
        PickerEdit* picker = doc.editPanel().picker(HeadField(field));
        QVERIFY(picker);
        QVERIFY(pickFirstRow([&] { picker->button()->click(); }));
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(doc.MainData->text(codeField), code);
        QCOMPARE(doc.MainData->text(nameField), name);
        doc.actCancel->trigger();
    }
};

QTEST_MAIN(TstStockDocumentPages)
#include "tst_stock_document_pages.moc"
