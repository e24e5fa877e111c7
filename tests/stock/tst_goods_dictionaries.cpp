/*
 * Tests the dictionary page, which keeps six lookup tables on tabs, each tab bound to its own
 * dataset. Each test builds a fresh test database, usually seeds goods, and shows the page with
 * all rights. It then selects a tab and drives the page through its insert, edit, save and delete
 * actions while ScriptedMessages records every message box. Results are checked against the
 * message text and title, the dataset's state and the stored rows. tabData maps a tab to its
 * dataset, and moveTo positions that dataset on a row by key.
 */
#include "GoodsFixtures.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "stock/dictionaries/TSP_JCZLfrm.h"
#include "support/TestDatabase.h"

#include <QApplication>

#include <QTabWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::stock;
using framework::DataSet;
using framework::DataSetState;

namespace {

// The array follows the tab order: type, unit, gift reason, cancel reason, supplier type, holiday.
// tab must be 0 to 5, since nothing checks the bound.
DataSet* tabData(TSP_JCZLfrm& page, int tab) {
    DataSet* sets[] = {page.MainData,    page.qryUnit,    page.qryZsReason,
                       page.qryTdReason, page.qrySupType, page.qryHolidays};
    return sets[tab];
}

// The scan runs from the top and stops at the first matching row, returning whatever ds->moveTo
// returns, or false when no row matches. A QDate key is compared after db::readDate because the
// stored cell need not be a QDate, and every other key is compared as a string.
bool moveTo(DataSet* ds, const QString& field, const QVariant& value) {
    for (int r = 0; r < ds->rowCount(); ++r) {
        const QVariant v = ds->valueAt(r, ds->fieldIndex(field));
        const bool same = value.typeId() == QMetaType::QDate ? db::readDate(v) == value.toDate()
                                                             : v.toString() == value.toString();
        if (same)
            return ds->moveTo(r);
    }
    return false;
}

} // namespace

class TstGoodsDictionaries : public QObject {
    Q_OBJECT

private slots:
    void pageShape() {
        test::TestDatabase fixture;
        test::AllRights rights;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        // The page opens on the first of six tabs, titled in this order.
        QCOMPARE(page.tabs()->count(), 6);
        QStringList titles;
        for (int i = 0; i < 6; ++i)
            titles << page.tabs()->tabText(i);
        QCOMPARE(titles, QStringList({"项目类型", "项目单位", "赠送原因", "退单原因", "供应商类别",
                                      "节假日"}));
        QCOMPARE(page.tabs()->currentIndex(), 0);
        // The query, actShenHe, actFanShen, design and print actions stay hidden on this page,
        // while insert, edit, delete and export are shown.
        for (auto a :
             {page.actQuery, page.actShenHe, page.actFanShen, page.actDesign, page.actPrint})
            QVERIFY(!a->isVisible());
        for (auto a : {page.actInset, page.actEdit, page.actDelete, page.actExport})
            QVERIFY(a->isVisible());
        // Every tab's dataset is already open once the page is shown, not only the current tab's.
        for (int i = 0; i < 6; ++i)
            QVERIFY(tabData(page, i)->isActive());
        const QStringList unitColumns{"单位编码", "单位名称", "是否停用", "排序"};
        // The unit grid must show exactly these four headers in this order.
        auto* grid = page.gridFor(page.qryUnit);
        QStringList heads;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            heads << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(heads, unitColumns);
    }

    void newRows_data() {
        QTest::addColumn<int>("tab");
        // The key is a QVariant so holiday rows can pass a QDate or an invalid QVariant for a
        // missing date.
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString ok = QStringLiteral("保存成功!");
        const QString info = QStringLiteral("提示信息");
        const QString error = QStringLiteral("操作错误");
        // clang-format off
        QTest::newRow("type without code") << 0 << QVariant("") << "果汁" << "请输入项目类型编码!" << info;
        // A code made only of blanks counts as missing. The " 03 " row below is saved and then
        // found under the trimmed 03.
        QTest::newRow("type of blanks") << 0 << QVariant("  ") << "果汁" << "请输入项目类型编码!" << info;
        QTest::newRow("type without name") << 0 << QVariant("03") << "" << "请输入项目类型名称!" << info;
        // A duplicate uses the error title, while a missing field uses the info title. The check
        // is made on save, with the row still in Insert.
        QTest::newRow("type taken") << 0 << QVariant("01") << "果汁" << "[01]不能建立重复数据,请查证!" << error;
        QTest::newRow("type") << 0 << QVariant(" 03 ") << "果汁" << ok << info;
        QTest::newRow("unit without code") << 1 << QVariant("") << "盒" << "请输入单位编码!" << info;
        QTest::newRow("unit without name") << 1 << QVariant("03") << "" << "请输入单位名称!" << info;
        // A stopped unit's code still counts as taken.
        QTest::newRow("unit taken by a stopped unit") << 1 << QVariant("09") << "盒" << "[09]不能建立重复数据,请查证!" << error;
        QTest::newRow("gift reason without code") << 2 << QVariant("") << "活动" << "请输入赠送原因编码!" << info;
        QTest::newRow("gift reason without name") << 2 << QVariant("02") << "" << "请输入赠送原因名称!" << info;
        QTest::newRow("gift reason") << 2 << QVariant("02") << "活动" << ok << info;
        QTest::newRow("cancel reason without code") << 3 << QVariant("") << "点错" << "请输入退单原因编码!" << info;
        QTest::newRow("cancel reason without name") << 3 << QVariant("05") << "" << "请输入退单原因名称!" << info;
        // Both reason tabs share Sp_Reason, so a cancel reason cannot reuse a gift reason's code.
        QTest::newRow("cancel reason with a gift reason's code") << 3 << QVariant("01") << "点错" << "[01]不能建立重复数据,请查证!" << error;
        QTest::newRow("cancel reason") << 3 << QVariant("05") << "点错" << ok << info;
        QTest::newRow("supplier type without code") << 4 << QVariant("") << "器材" << "请输入供应商类别编码!" << info;
        QTest::newRow("supplier type without name") << 4 << QVariant("02") << "" << "请输入供应商类别名称!" << info;
        QTest::newRow("supplier type taken") << 4 << QVariant("01") << "器材" << "[01]不能建立重复数据,请查证!" << error;
        // The name carries a quote and a percent sign, and it must come back from the table
        // unchanged.
        QTest::newRow("supplier type with quotes and %") << 4 << QVariant("02") << "O'Neil 100%" << ok << info;
        QTest::newRow("holiday without date") << 5 << QVariant() << "元旦" << "请输入日期!" << info;
        QTest::newRow("holiday without name") << 5 << QVariant(QDate(2027, 1, 1)) << "" << "请输入节假日名称!" << info;
        QTest::newRow("holiday taken") << 5 << QVariant(QDate(2026, 10, 1)) << "国庆" << "[2026-10-01]不能建立重复数据,请查证!" << error;
        QTest::newRow("holiday") << 5 << QVariant(QDate(2027, 1, 1)) << "元旦" << ok << info;
        // clang-format on
    }
    void newRows() {
        QFETCH(int, tab);
        QFETCH(QVariant, key);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, title);
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        page.tabs()->setCurrentIndex(tab);
        DataSet* ds = tabData(page, tab);
        QCOMPARE(page.CurrentDataSet(), ds);
        page.actInset->trigger();
        // The new-row defaults are checked before any field is typed.
        QCOMPARE(ds->state(), DataSetState::Insert);
        // Defaults of a new row.
        QCOMPARE(ds->text("isStop"), QStringLiteral("n"));
        // Every tab except holidays gets OrderID 10.
        if (tab != 5)
            QCOMPARE(ds->value("OrderID").toInt(), 10);
        // ReasonType separates the two reason tabs in the shared table: 1 for gifts and 2 for
        // cancellations.
        if (tab == 2 || tab == 3)
            QCOMPARE(ds->text("ReasonType"), tab == 2 ? QStringLiteral("1") : QStringLiteral("2"));
        ds->setValue(ds->fieldNames().at(0), key);
        ds->setValue(ds->fieldNames().at(1), name);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.lastTitle(), title);
        // On a refusal, the row stays in Insert with the typed name, so nothing the user entered
        // is lost.
        if (message != QStringLiteral("保存成功!")) {
            QCOMPARE(ds->state(), DataSetState::Insert);
            QCOMPARE(ds->text(ds->fieldNames().at(1)), name);
            return;
        }
        // A successful save returns the dataset to browsing and makes it read-only again.
        QCOMPARE(ds->state(), DataSetState::Browse);
        QVERIFY(ds->isReadOnly());
        const char* tables[] = {"Sp_ItemType", "Sp_Unit",    "Sp_Reason",
                                "Sp_Reason",   "Sp_supType", "Sp_Holidays"};
        // The lookup key is trimmed, so the " 03 " row is found as 03. A holiday's date is
        // converted by db::toDbDate to the stored form.
        const QVariant stored =
            tab == 5 ? db::toDbDate(key.toDate()) : QVariant(key.toString().trimmed());
        const auto row = db::firstRow(QStringLiteral("SELECT * FROM %1 WHERE %2 = :k")
                                          .arg(tables[tab], ds->fieldNames().at(0)),
                                      {{"k", stored}});
        QVERIFY(row.has_value());
        // value(1) is the table's second column, which must hold the name typed into the page's
        // second field.
        QCOMPARE(row->value(1).toString(), name);
        QCOMPARE(row->value(QStringLiteral("isStop")).toString(), QStringLiteral("n"));
    }

    void editsKeepOrChangeTheirKey_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QVariant>("row");
        QTest::addColumn<QVariant>("newKey");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("unit kept") << 1 << QVariant("02") << QVariant("02") << "保存成功!";
        QTest::newRow("unit changed to another") << 1 << QVariant("02") << QVariant("01") << "[01]不能建立重复数据,请查证!";
        QTest::newRow("unit changed to a free code") << 1 << QVariant("02") << QVariant("05") << "保存成功!";
        QTest::newRow("holiday kept") << 5 << QVariant(QDate(2026, 10, 2)) << QVariant(QDate(2026, 10, 2)) << "保存成功!";
        QTest::newRow("holiday moved onto another")
            << 5 << QVariant(QDate(2026, 10, 2)) << QVariant(QDate(2026, 10, 1))
            << "[2026-10-01]不能建立重复数据,请查证!";
        QTest::newRow("holiday moved") << 5 << QVariant(QDate(2026, 10, 2)) << QVariant(QDate(2026, 10, 8)) << "保存成功!";
        // clang-format on
    }
    void editsKeepOrChangeTheirKey() {
        QFETCH(int, tab);
        QFETCH(QVariant, row);
        QFETCH(QVariant, newKey);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedGoods();
        // A second holiday is added beside the seeded one so an edit can keep its date, move onto
        // the seeded day, or move to a free day.
        db::execute("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) "
                    "VALUES (:d, '国庆二', 'n')",
                    {{"d", db::toDbDate(QDate(2026, 10, 2))}});
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        page.tabs()->setCurrentIndex(tab);
        DataSet* ds = tabData(page, tab);
        QVERIFY(moveTo(ds, ds->fieldNames().at(0), row));
        page.actEdit->trigger();
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->setValue(ds->fieldNames().at(0), newKey);
        ds->setValue(ds->fieldNames().at(1), QStringLiteral("改过"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        // A refused save leaves the dataset in Edit. Only success returns it to Browse.
        QCOMPARE(ds->state(), message == QStringLiteral("保存成功!") ? DataSetState::Browse
                                                                     : DataSetState::Edit);
    }

    // A holiday's date cell: Down moves to the next row and leaves the date as it was; an
    // impossible date is refused at the save, the text kept in the cell, nothing stored.
    void holidayDatesTypedInTheGrid() {
        test::TestDatabase fixture;
        test::seedGoods();
        // Two holidays are added so that the grid has a row below the first one being edited.
        for (const QDate& day : {QDate(2024, 12, 31), QDate(2025, 1, 1)})
            db::execute("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) "
                        "VALUES (:d, '假日', 'n')",
                        {{"d", db::toDbDate(day)}});
        // The count is taken after the inserts and is the baseline that the refused save must
        // leave unchanged.
        const int holidays = db::scalar("SELECT COUNT(*) FROM Sp_Holidays").toInt();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        page.tabs()->setCurrentIndex(5);
        DataSet* ds = page.qryHolidays;
        QVERIFY(moveTo(ds, QStringLiteral("HolidaysDate"), QDate(2024, 12, 31)));
        page.actEdit->trigger();
        framework::DataGrid* grid = page.gridFor(ds);
        const auto cell = [&](int row) { return grid->model()->index(row, 0); };
        const int first = ds->currentRow();
        grid->setFocus();
        grid->setCurrentIndex(cell(first));
        QTest::keyClick(grid, Qt::Key_F2);
        // A non-null index widget shows that F2 opened an editor in the date cell.
        QVERIFY(grid->indexWidget(cell(first)));
        // The key goes to the focused editor, not to the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_COMPARE(grid->currentIndex().row(), first + 1);
        QCOMPARE(db::readDate(ds->valueAt(first, 0)), QDate(2024, 12, 31));

        const int second = grid->currentIndex().row();
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = grid->indexWidget(cell(second));
        QVERIFY(editor);
        msgs.clear();
        QTest::keyClicks(QApplication::focusWidget(), "2024-02-30");
        // Ctrl+S is pressed with the editor still open, so the save must validate the typed text
        // itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // The refusal quotes the text exactly as typed, the editor stays open, and neither stored
        // row changes.
        QCOMPARE(msgs.lastText(), QStringLiteral("[2024-02-30]不是有效的日期,请重新输入!"));
        QVERIFY(!msgs.texts().contains(QStringLiteral("保存成功!")));
        QVERIFY(grid->indexWidget(cell(second)));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_Holidays").toInt(), holidays);
        QVERIFY(db::exists("SELECT 1 FROM Sp_Holidays WHERE HolidaysDate = :d",
                           {{"d", db::toDbDate(QDate(2024, 12, 31))}}));
        QVERIFY(db::exists("SELECT 1 FROM Sp_Holidays WHERE HolidaysDate = :d",
                           {{"d", db::toDbDate(QDate(2025, 1, 1))}}));
    }

    void deletes_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message"); // empty: deleted
        // clang-format off
        QTest::newRow("type in use") << 0 << "01" << "[01]在【项目资料】已使用,请查证!";
        QTest::newRow("type unused") << 0 << "02" << "";
        QTest::newRow("unit in use") << 1 << "01" << "[01]在【项目资料】已使用,请查证!";
        QTest::newRow("unit unused") << 1 << "02" << "";
        QTest::newRow("reason") << 2 << "01" << "";
        // Deletion is expected even though the supplier S1, inserted below, carries type 01.
        QTest::newRow("supplier type a supplier carries") << 4 << "01" << "";
        // clang-format on
    }
    void deletes() {
        QFETCH(int, tab);
        QFETCH(QString, code);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute(
            "INSERT INTO Sp_Supplier (supCode, supName, supTypeCode) VALUES ('S1', '甲', '01')");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        page.tabs()->setCurrentIndex(tab);
        DataSet* ds = tabData(page, tab);
        QVERIFY(moveTo(ds, ds->fieldNames().at(0), code));
        // The count is taken before deleting: a deletion drops exactly one row, and a refusal
        // keeps it.
        const int rows = ds->rowCount();
        page.actDelete->trigger();
        if (message.isEmpty()) {
            QCOMPARE(ds->rowCount(), rows - 1);
        } else {
            QCOMPARE(msgs.lastText(), message);
            QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
            QCOMPARE(ds->rowCount(), rows);
        }
    }

    // Setting the stop flag on a type that items use saves normally; only deletion is blocked by
    // use.
    void stoppingATypeInUseIsAllowed() {
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        // Focus goes to the type grid before actEdit is triggered.
        page.gridFor(page.MainData)->setFocus();
        QVERIFY(moveTo(page.MainData, "ItemTypeCode", "01"));
        page.actEdit->trigger();
        page.MainData->setValue("isStop", "y");
        page.MainData->setValue("ItemTypeName", "饮品");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT isStop FROM Sp_ItemType WHERE ItemTypeCode = '01'").toString(),
                 QStringLiteral("y"));
    }

    // The database is not seeded, so the supplier type tab is empty. Delete then gives a notice
    // under its own title instead of the error title.
    void deletingFromAnEmptyGrid() {
        test::TestDatabase fixture;
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_JCZLfrm page;
        QVERIFY(test::showActive(page));
        page.tabs()->setCurrentIndex(4);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可删除数据!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作提示"));
    }
};

QTEST_MAIN(TstGoodsDictionaries)
#include "tst_goods_dictionaries.moc"
