/*
 * Drives the three resource setup pages through their actions and grids against a seeded
 * TestDatabase, with FixedRights in place and ScriptedMessages capturing message boxes. MainData
 * holds the types shown in DataGridDBTableView2, and qryDetail holds the selected type's items in
 * DataGridDBTableView1. Which dataset actInset works on follows the focused grid, so tests focus a
 * grid first. Refused saves must leave the dataset in Insert or Edit so the user can correct the
 * row.
 */
#include "ResourceFixture.h"
#include "admin/AdminTestSupport.h"
#include "admin/resources/ResourcePage.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "support/GridTyping.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::admin;
using framework::DataSetState;

namespace {

// Any kind name other than wristband or locker yields the venue page, matching test::resourceKind.
std::unique_ptr<ResourcePage> makePage(const QString& kind) {
    if (kind == QLatin1String("wristband"))
        return std::make_unique<TSys_ShouPaifrm>();
    if (kind == QLatin1String("locker"))
        return std::make_unique<TSys_ChuWuGuifrm>();
    return std::make_unique<TSys_ChangDifrm>();
}

// Collects the horizontal header captions in column order, so any change in column order or count
// changes the comparison.
QStringList headers(const framework::DataGrid* grid) {
    QStringList list;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        list << grid->model()->headerData(c, Qt::Horizontal).toString();
    return list;
}

} // namespace

class TstResourcePages : public QObject {
    Q_OBJECT

private slots:
    // The three pages on one shape: captions, grids, report names, hidden actions.
    void pageShape_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("wristbands")
            << "wristband"
            << "手牌设置" << QStringList{"手牌类型编码", "手牌类型", "序号"}
            << QStringList{"手牌编码", "手牌名称", "手牌卡芯号", "是否停用", "序号"};
        QTest::newRow("lockers") << "locker"
                                 << "储物柜" << QStringList{"储物柜类型编码", "储物柜类型", "序号"}
                                 << QStringList{"储物柜编码", "储物柜名称", "是否停用", "序号"};
        QTest::newRow("venues") << "venue"
                                << "场地设置" << QStringList{"场地类型编码", "场地类型", "序号"}
                                << QStringList{"场地编码", "场地名称", "场地项目", "启用灯控",
                                               "灯控编号", "是否停用", "序号"};
    }
    void pageShape() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, types);
        QFETCH(QStringList, items);
        test::TestDatabase fixture;
        test::FixedRights rights;
        const ResourceKind& k = test::resourceKind(kind);
        test::addResourceType(k, "01");
        test::addResourceType(k, "02");
        // Type 01 gets one item and type 02 two, one of them stopped, so row counts show which
        // type the items follow.
        test::addResourceItem(k, "A1", "KX", "n", "01");
        test::addResourceItem(k, "B1", "TY", "y", "02");
        test::addResourceItem(k, "B2", "KX", "n", "02");
        auto page = makePage(kind);
        page->show();
        QCOMPARE(page->caption(), caption);
        // All three pages are expected to show the same set of actions.
        QCOMPARE(test::shownActions(*page), QStringLiteral("11111000111"));
        QCOMPARE(headers(page->DataGridDBTableView2), types);
        QCOMPARE(headers(page->DataGridDBTableView1), items);
        QCOMPARE(page->MainData->reportName(), k.noun + "类型");
        QCOMPARE(page->qryDetail->reportName(), k.noun + "资料");
        // vouCode must not be loaded into the items dataset.
        QVERIFY(page->qryDetail->findField("vouCode") == nullptr);
        // The items follow the selected type.
        QCOMPARE(page->qryDetail->rowCount(), 1);
        // The items grid keeps its column widths when it follows another type.
        page->DataGridDBTableView1->setColumnWidth(0, 137);
        // Row 1 is type 02; its two items replace the single item of type 01 without resetting
        // column widths, and the current item is the stopped one.
        QVERIFY(page->MainData->moveTo(1));
        QCOMPARE(page->DataGridDBTableView1->columnWidth(0), 137);
        QCOMPARE(page->qryDetail->rowCount(), 2);
        QCOMPARE(page->qryDetail->text("isStop"), QStringLiteral("y"));
    }

    // New rows of both grids get their defaults; a refused save keeps the row open with the
    // message, and the items grid keeps still while a type row is open.
    void newRowsAndRefusals() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        const ResourceKind& k = lockerKind();
        test::addResourceType(k, "01");
        test::addResourceItem(k, "A1", "KX");
        TSys_ChuWuGuifrm page;
        // Focus on the items grid makes actInset add an item rather than a type.
        test::showAndFocus(page, page.DataGridDBTableView1);
        page.actInset->trigger();
        QCOMPARE(page.CurrentDataSet(), page.qryDetail);
        QCOMPARE(page.qryDetail->state(), DataSetState::Insert);
        // The new item's defaults are the selected type 01, status KX, in service and order 10.
        QCOMPARE(page.qryDetail->text("ChuWuGuiTypeCode"), QStringLiteral("01"));
        QCOMPARE(page.qryDetail->text("Status"), QStringLiteral("KX"));
        QCOMPARE(page.qryDetail->text("isStop"), QStringLiteral("n"));
        QCOMPARE(page.qryDetail->value("OrderID").toInt(), 10);
        // A save without a code is refused, and the row stays in Insert.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入储物柜编码!"));
        QCOMPARE(page.qryDetail->state(), DataSetState::Insert);
        page.qryDetail->setValue("ChuWuGuiCode", "A1");
        page.qryDetail->setValue("ChuWuGuiName", "一号柜");
        page.actSave->trigger();
        // A1 already exists, so the duplicate refusal appears in an error box and the row remains
        // open.
        QCOMPARE(msgs.lastText(), QStringLiteral("[A1]不能建立重复数据,请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(page.qryDetail->state(), DataSetState::Insert);
        page.qryDetail->setValue("ChuWuGuiCode", "A2");
        // Saved stopped, the new item gets status TY both in the dataset and in the table.
        page.qryDetail->setValue("isStop", "y");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(page.qryDetail->state(), DataSetState::Browse);
        QCOMPARE(page.qryDetail->text("Status"), QStringLiteral("TY"));
        QCOMPARE(test::itemColumn(k, "A2", "Status"), QStringLiteral("TY"));

        // A rented locker cannot be stopped; the row stays in edit for correction.
        db::execute(
            "UPDATE Bas_ChuWuGui SET Status = 'LZ', vouCode = 'CW1' WHERE ChuWuGuiCode = 'A1'");
        page.qryDetail->refresh();
        QVERIFY(page.qryDetail->locate("ChuWuGuiCode", "A1"));
        page.actEdit->trigger();
        page.qryDetail->setValue("isStop", "y");
        page.actSave->trigger();
        // Stopping a rented locker is refused with the row left in Edit; cancelling then leaves
        // its bill untouched.
        QCOMPARE(msgs.lastText(), QStringLiteral("储物柜编码[A1]在使用中,不允许停用!"));
        QCOMPARE(page.qryDetail->state(), DataSetState::Edit);
        page.actCancel->trigger();
        QCOMPARE(test::itemColumn(k, "A1", "vouCode"), QStringLiteral("CW1"));

        // Types: the new row's defaults; the items grid stays while it is open.
        page.DataGridDBTableView2->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.CurrentDataSet(), page.MainData);
        QCOMPARE(page.MainData->text("isStop"), QStringLiteral("n"));
        QCOMPARE(page.MainData->value("OrderID").toInt(), 10);
        // While the new type row is open, the items grid still shows the two items of type 01.
        QCOMPARE(page.qryDetail->rowCount(), 2);
        page.MainData->setValue("ChuWuGuiTypeCode", "02");
        page.MainData->setValue("ChuWuGuiTypeName", "大柜");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // Once type 02 is saved, the items follow it and show none.
        QCOMPARE(page.qryDetail->rowCount(), 0); // the new type's items

        // A type with items is not deleted; the refusal names the items screen and is shown
        // once the delete's transaction is over.
        QVERIFY(page.MainData->locate("ChuWuGuiTypeCode", "01"));
        bool boxInTransaction = false;
        MessageHandler scripted;
        // The wrapper records whether any box appears inside a database transaction, then passes
        // the request to the handler it replaced; setMessageHandler hands that handler back, and
        // it is restored after the delete.
        scripted = setMessageHandler([&](const MessageRequest& r) {
            boxInTransaction = boxInTransaction || db::Database::inTransaction();
            return scripted(r);
        });
        // The scripted answer lets the delete go ahead past its confirmation.
        msgs.answer(true);
        page.actDelete->trigger();
        setMessageHandler(scripted);
        QCOMPARE(msgs.lastText(), QStringLiteral("[01]在【储物柜资料】已使用,请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QVERIFY(!boxInTransaction);
        // Both types remain after the refused delete.
        QCOMPARE(page.MainData->rowCount(), 2);
    }

    // The venue item picker only works on an open row; the venue checks run on the page.
    void venueRow() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        const ResourceKind& k = venueKind();
        test::addResourceType(k, "01");
        TSys_ChangDifrm page;
        test::showAndFocus(page, page.DataGridDBTableView1);
        // Clicking the picker with no open row does nothing and returns false.
        QVERIFY(!page.DataGridDBTableView1ItemCodePropertiesButtonClick());
        page.actInset->trigger();
        page.qryDetail->setValue("ChangDiCode", "C1");
        page.qryDetail->setValue("ChangDiName", "一号场");
        page.qryDetail->setValue("ItemCode", "V1");
        page.qryDetail->setValue("isLightControl", "y");
        // Light control turned on without a number is refused on the page.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入灯控编号!"));
        // With number 3 the save succeeds, and LightControlID is stored as 3.
        page.qryDetail->setValue("LightControlID", 3);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(
            db::scalar("SELECT LightControlID FROM Bas_ChangDi WHERE ChangDiCode = 'C1'").toInt(),
            3);
    }

    // The venue item typed into its cell is a pick from the cell's list: " V1 " is trimmed and
    // taken (and saved), "v1" is not V1 and is refused, the cell opening again with it.
    void typedVenueItemCellIsAPick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("trimmed") << " V1 "
                                 << "";
        QTest::newRow("wrong case") << "v1"
                                    << "[v1]不存在,请查证!";
        QTest::newRow("unknown") << "ZZ9"
                                 << "[ZZ9]不存在,请查证!";
    }
    void typedVenueItemCellIsAPick() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::addResourceType(venueKind(), "01");
        TSys_ChangDifrm page;
        test::showAndFocus(page, page.DataGridDBTableView1);
        page.actInset->trigger();
        page.qryDetail->setValue("ChangDiCode", "C1");
        page.qryDetail->setValue("ChangDiName", "一号场");
        framework::DataGrid* grid = page.DataGridDBTableView1;
        // The cell is the ItemCode column of the current new row; its grid column comes from the
        // data model's field mapping.
        const QModelIndex cell = grid->model()->index(page.qryDetail->currentRow(),
                                                      grid->dataModel()->columnOfField("ItemCode"));
        QLineEdit* editor = test::typeIntoCell(grid, cell, typed);
        QVERIFY(editor);
        // Tab leaves the editor, which hands the typed text to the cell's pick check.
        QTest::keyClick(editor, Qt::Key_Tab);
        if (refusal.isEmpty()) {
            // An accepted pick shows no message and stores the trimmed V1, which the save then
            // writes.
            QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
            QCOMPARE(page.qryDetail->text("ItemCode"), QStringLiteral("V1"));
            page.actSave->trigger();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            QCOMPARE(
                db::scalar("SELECT ItemCode FROM Bas_ChangDi WHERE ChangDiCode = 'C1'").toString(),
                QStringLiteral("V1"));
            return;
        }
        // The refusal may come after Tab returns, so QTRY waits for exactly that one message; the
        // field stays empty and the editor opens again with the typed text.
        QTRY_COMPARE(msgs.texts(), QStringList{refusal});
        QVERIFY(page.qryDetail->text("ItemCode").isEmpty());
        QTRY_VERIFY(qobject_cast<QLineEdit*>(grid->indexWidget(cell)));
        QCOMPARE(qobject_cast<QLineEdit*>(grid->indexWidget(cell))->text(), typed);
    }
};

// A full application object is needed because the pages are widgets that are shown.
QTEST_MAIN(TstResourcePages)
#include "tst_resource_pages.moc"
