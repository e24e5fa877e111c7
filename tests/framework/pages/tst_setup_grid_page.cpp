#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ListReload.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/SetupGridPage.h"
#include "support/GridClicks.h"
#include "support/GridTyping.h"
#include "support/OtherPage.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// Every right on every page.
using AllRights = test::FixedRights;

void createGridTables() {
    db::execute("CREATE TABLE t_colour (code VARCHAR(2) NOT NULL PRIMARY KEY, "
                "name VARCHAR(20), amount DOUBLE PRECISION, isStop VARCHAR(1))");
    db::execute("CREATE TABLE t_size (code VARCHAR(2) NOT NULL PRIMARY KEY, name VARCHAR(20))");
    db::execute("INSERT INTO t_colour (code, name, amount, isStop) VALUES ('01', '红', 12.5, 'n')");
    db::execute("INSERT INTO t_colour (code, name, amount, isStop) VALUES ('02', '蓝', 7.25, 'n')");
    db::execute("INSERT INTO t_size (code, name) VALUES ('S', '小')");
}

// Two tabs; the sizes carry a duplicate check but no check before post, so a second row with
// a taken code reaches the database as if another workstation had saved it first.
class TwoTabPage : public SetupGridPage {
public:
    TwoTabPage() : SetupGridPage(QStringLiteral("两页字典"), nullptr) {
        MainData->setSql(QStringLiteral("SELECT * FROM t_colour ORDER BY code"));
        MainData->setUpdateTable(QStringLiteral("t_colour"), {QStringLiteral("code")});
        MainData->field(QStringLiteral("isStop"))
            .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
        sizes = new DataSet(this, QStringLiteral("qrySize"));
        sizes->setSql(QStringLiteral("SELECT * FROM t_size ORDER BY code"));
        sizes->setUpdateTable(QStringLiteral("t_size"), {QStringLiteral("code")});
        colourGrid = addGridTab(MainData, QStringLiteral("颜色"));
        sizeGrid = addGridTab(sizes, QStringLiteral("尺码"));
        setDuplicateCheck(sizes, [](DataSet& ds) -> Check {
            if (db::exists(QStringLiteral("SELECT code FROM t_size WHERE code = :c"),
                           {{"c", ds.text(QStringLiteral("code"))}}))
                return Refusal::error(duplicateText(ds.text(QStringLiteral("code"))));
            return std::nullopt;
        });
    }
    DataSet* sizes;
    DataGrid* colourGrid;
    DataGrid* sizeGrid;
};

// Colours whose code a clerk types only into a new row (the insert step opens it), and whose
// name is required; the second tab reads the colours again when it is left.
class ReloadingPage : public SetupGridPage {
public:
    ReloadingPage() : SetupGridPage(QStringLiteral("重读字典"), nullptr) {
        MainData->setSql(QStringLiteral("SELECT * FROM t_colour ORDER BY code"));
        MainData->setUpdateTable(QStringLiteral("t_colour"), {QStringLiteral("code")});
        MainData->field(QStringLiteral("code")).setReadOnly(true);
        MainData->on(DataSet::Event::AfterInsert,
                     [](DataSet& ds) { ds.field(QStringLiteral("code")).setReadOnly(false); });
        MainData->on(DataSet::Event::AfterPost,
                     [](DataSet& ds) { ds.field(QStringLiteral("code")).setReadOnly(true); });
        MainData->on(DataSet::Event::BeforePost, [](DataSet& ds) {
            if (ds.text(QStringLiteral("name")).isEmpty())
                throw DataSetAbort(QStringLiteral("名称不能为空!"));
        });
        colourGrid = addGridTab(MainData, QStringLiteral("颜色"));
        addGridTab(new DataSet(this, QStringLiteral("qryEmpty")), QStringLiteral("其他"));
        auto* shown = new ShownTab(tabs());
        connect(tabs(), &QTabWidget::currentChanged, this, [this, shown] {
            if (!closeForReload(*MainData, this)) {
                shown->putBack();
                return;
            }
            MainData->open();
        });
    }
    DataGrid* colourGrid;
};

void showActive(QWidget& page) {
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
}

// Shows the page with the focus on its colour grid, where 编辑 and 新增 act.
template <class Page> void showOnColourGrid(Page& page) {
    showActive(page);
    page.colourGrid->setFocus();
}

// The amount cell of a row of a colour grid.
QModelIndex amountCell(const DataGrid* grid, int row) {
    return grid->model()->index(row, grid->dataModel()->columnOfField("amount"));
}

} // namespace

class TstSetupGridPage : public QObject {
    Q_OBJECT

private slots:
    void actionsFollowTheShownTab() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showActive(page);
        QCOMPARE(page.MainData->rowCount(), 2);
        QCOMPARE(page.sizes->rowCount(), 1);
        QVERIFY(page.sizes->isReadOnly());
        page.colourGrid->setFocus();
        page.tabs()->setCurrentIndex(1);
        QCOMPARE(page.CurrentDataSet(), page.sizes);
        page.actInset->trigger();
        QCOMPARE(page.sizes->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        page.sizes->setValue("code", "M");
        page.sizes->setValue("name", "中");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(page.sizes->isReadOnly());
        QVERIFY(db::exists("SELECT 1 FROM t_size WHERE code = 'M'"));
        page.tabs()->setCurrentIndex(0);
        QCOMPARE(page.CurrentDataSet(), page.MainData);
        page.actEdit->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        QCOMPARE(page.sizes->state(), DataSetState::Browse);
        page.actCancel->trigger();
        // Each tab counts its own rows.
        const QList<QLabel*> footers = page.findChildren<QLabel*>("rowCountFooter");
        QCOMPARE(footers.size(), 2);
        QStringList texts;
        for (QLabel* f : footers)
            texts << f->text();
        texts.sort();
        QCOMPARE(texts, QStringList({QStringLiteral("行数：2"), QStringLiteral("行数：2")}));
    }

    // A refused text in an open cell stops whatever would take the row past it: the save (by
    // key or button, also after Enter already refused it once: the save says so again), a move to
    // another row by key or click, and the close. Each shows the refusal, stores nothing, keeps the
    // row in edit and the typed text in the cell, which has the focus; the value typed next is
    // saved.
    void refusedCellStopsLeavingTheRow_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+S") << "Ctrl+S";
        QTest::newRow("save button") << "save button";
        QTest::newRow("Enter, then Ctrl+S") << "Enter, then Ctrl+S";
        QTest::newRow("Down arrow") << "Down";
        QTest::newRow("click on another row") << "click";
        QTest::newRow("click on another row's check box") << "tick another row";
        QTest::newRow("double-click on another row's check box") << "tick another row twice";
        QTest::newRow("click on this row's check box") << "tick this row";
        QTest::newRow("close") << "close";
    }
    void refusedCellStopsLeavingTheRow() {
        QFETCH(QString, way);
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showOnColourGrid(page);
        page.actEdit->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        const QModelIndex cell = amountCell(page.colourGrid, 0);
        QLineEdit* editor = test::typeIntoCell(page.colourGrid, cell, "1,5");
        QVERIFY(editor);
        if (way == "Ctrl+S") {
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        } else if (way == "save button") {
            page.actSave->trigger();
        } else if (way == "Enter, then Ctrl+S") {
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!msgs.shown().empty());
            QTRY_VERIFY(qobject_cast<QLineEdit*>(page.colourGrid->indexWidget(cell)));
            // The save is stopped and answers: the same refusal again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        } else if (way == "Down") {
            QTest::keyClick(editor, Qt::Key_Down);
        } else if (way == "click") {
            const QRect other = page.colourGrid->visualRect(page.colourGrid->model()->index(1, 0));
            QTest::mouseClick(page.colourGrid->viewport(), Qt::LeftButton, {}, other.center());
        } else if (way.startsWith("tick")) {
            const int box = page.colourGrid->columnOf("isStop");
            test::clickCheckBox(page.colourGrid,
                                page.colourGrid->model()->index(way.contains("this") ? 0 : 1, box),
                                way.endsWith("twice"));
        } else {
            page.actClose->trigger();
        }
        const QString refusal = QStringLiteral("[amount]中输入的[1,5]不是有效的数值,请重新输入!");
        QTRY_COMPARE(msgs.lastText(), refusal);
        // Told once by each action (Enter, then the save), and no success after it.
        QCOMPARE(msgs.texts(), QStringList(way == "Enter, then Ctrl+S" ? 2 : 1, refusal));
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        QCOMPARE(page.MainData->currentRow(), 0);
        QCOMPARE(db::scalar("SELECT amount FROM t_colour WHERE code = '01'").toDouble(), 12.5);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(page.colourGrid->indexWidget(cell)));
        auto* again = qobject_cast<QLineEdit*>(page.colourGrid->indexWidget(cell));
        QCOMPARE(again->text(), QStringLiteral("1,5"));
        QCOMPARE(QApplication::focusWidget(), again);
        QCOMPARE(page.colourGrid->selectionModel()->currentIndex().row(), 0);
        for (int row : {0, 1})
            QCOMPARE(page.MainData->valueAt(row, page.MainData->fieldIndex("isStop")).toString(),
                     QStringLiteral("n"));

        QTest::keyClick(again, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(again, "1.5");
        QTest::keyClick(again, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT amount FROM t_colour WHERE code = '01'").toDouble(), 1.5);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM t_colour WHERE isStop = 'y'").toInt(), 0);
    }

    // A check-box cell is ticked by a click or double-click on its box, in the current row, in
    // another row (the row moves there first) and in a new row after 新增; the same gesture
    // unticks it again, and the tick is what 保存 stores.
    void boxesAreTickedByMouse_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("twice");
        for (const char* where : {"current row", "another row", "new row"}) {
            QTest::addRow("click, %s", where) << QString::fromLatin1(where) << false;
            QTest::addRow("double-click, %s", where) << QString::fromLatin1(where) << true;
        }
    }
    void boxesAreTickedByMouse() {
        QFETCH(QString, where);
        QFETCH(bool, twice);
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showOnColourGrid(page);
        int row = 0;
        QString code = QStringLiteral("01");
        if (where == "new row") {
            page.actInset->trigger();
            page.MainData->setValue("code", "03");
            page.MainData->setValue("name", "绿");
            row = 2;
            code = QStringLiteral("03");
        } else {
            page.actEdit->trigger();
            if (where == "another row") {
                row = 1;
                code = QStringLiteral("02");
            }
        }
        const QModelIndex box =
            page.colourGrid->model()->index(row, page.colourGrid->columnOf("isStop"));
        DataSet* ds = page.MainData;
        const auto stored = [ds, row] {
            return ds->valueAt(row, ds->fieldIndex("isStop")).toString();
        };
        for (const char* expected : {"y", "n", "y"}) {
            test::clickCheckBox(page.colourGrid, box, twice);
            QTRY_COMPARE(stored(), QString::fromLatin1(expected));
            QCOMPARE(page.MainData->currentRow(), row);
            QCOMPARE(page.colourGrid->currentIndex().row(), row);
        }
        QCOMPARE(page.colourGrid->model()->data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        page.actSave->trigger();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(
            db::scalar("SELECT isStop FROM t_colour WHERE code = :c", {{"c", code}}).toString(),
            QStringLiteral("y"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM t_colour WHERE isStop = 'y'").toInt(), 1);
    }

    // A refused cell whose grid is left for another page, or for another tab of its page,
    // keeps its refusal: nothing is told and no key is taken from the page in front, a save
    // of its page refuses, and back on the grid the refusal is told again with the cell open
    // on the typed text and the keyboard in it, so Ctrl+S and typing reach it.
    void aRefusedCellOutlastsLeavingIt_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("another page") << "page";
        QTest::newRow("another tab of the page") << "tab";
    }
    void aRefusedCellOutlastsLeavingIt() {
        QFETCH(QString, left);
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        QTabWidget window;
        auto* page = new TwoTabPage;
        window.addTab(page, page->caption());
        QLineEdit* otherBox = test::addOtherPage(window);
        window.resize(900, 600);
        showActive(window);
        page->colourGrid->setFocus();
        page->actEdit->trigger();
        const QModelIndex cell = amountCell(page->colourGrid, 0);
        QLineEdit* editor = test::typeIntoCell(page->colourGrid, cell, "1,5");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        const QString refusal = QStringLiteral("[amount]中输入的[1,5]不是有效的数值,请重新输入!");
        QTRY_COMPARE(msgs.texts(), QStringList{refusal});
        QTRY_VERIFY(page->colourGrid->indexWidget(cell));
        msgs.clear();

        if (left == "page") {
            window.setCurrentIndex(1);
            otherBox->setFocus();
            QTest::qWait(20);
            QTest::keyClicks(QApplication::focusWidget(), "HD");
            QCOMPARE(otherBox->text(), QStringLiteral("HD"));
            QVERIFY(msgs.texts().isEmpty());
            window.setCurrentIndex(0);
        } else {
            page->tabs()->setCurrentIndex(1);
            QTest::qWait(20);
            QVERIFY(msgs.texts().isEmpty());
            // What the page's save commits first (the shown tab's dataset is current, so
            // its 保存 itself is not enabled there).
            QVERIFY(!commitOpenEditors(page));
            QCOMPARE(msgs.texts(), QStringList{refusal});
            msgs.clear();
            page->tabs()->setCurrentIndex(0);
        }
        QTRY_COMPARE(msgs.texts(), QStringList{refusal});
        QTRY_VERIFY(qobject_cast<QLineEdit*>(page->colourGrid->indexWidget(cell)));
        auto* again = qobject_cast<QLineEdit*>(page->colourGrid->indexWidget(cell));
        QCOMPARE(again->text(), QStringLiteral("1,5"));
        QTRY_COMPARE(QApplication::focusWidget(), again);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.texts(), QStringList(2, refusal));
        QCOMPARE(db::scalar("SELECT amount FROM t_colour WHERE code = '01'").toDouble(), 12.5);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "1.5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT amount FROM t_colour WHERE code = '01'").toDouble(), 1.5);
    }

    // A tab that reads its list again posts the pending row first; a refused row stays with
    // its refusal shown, and the tab left is shown again.
    void reloadOnTabChangePostsOrKeepsTheTab() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        ReloadingPage page;
        showOnColourGrid(page);
        page.actInset->trigger();
        page.MainData->setValue("code", "03");
        page.tabs()->setCurrentIndex(1);
        QCOMPARE(msgs.lastText(), QStringLiteral("名称不能为空!"));
        QCOMPARE(page.tabs()->currentIndex(), 0);
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->text("code"), QStringLiteral("03"));
        QCOMPARE(page.MainData->rowCount(), 3);

        page.MainData->setValue("name", "绿");
        page.tabs()->setCurrentIndex(1);
        QCOMPARE(page.tabs()->currentIndex(), 1);
        QCOMPARE(db::scalar("SELECT name FROM t_colour WHERE code = '03'").toString(),
                 QStringLiteral("绿"));
        QCOMPARE(msgs.shown().size(), size_t(1));
    }

    // A new row starts in its first typable cell as the insert step left it, also when the
    // step opens a cell that the row before kept closed: the typed code lands in the code.
    void newRowStartsInItsFirstTypableCell() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        ReloadingPage page;
        showOnColourGrid(page);
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        const QModelIndex start = page.colourGrid->currentIndex();
        QCOMPARE(start.row(), 2);
        QCOMPARE(start.column(), page.colourGrid->columnOf("code"));
        QTest::keyClick(page.colourGrid, Qt::Key_0);
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QVERIFY(page.colourGrid->commitEditor());
        QCOMPARE(page.MainData->text("code"), QStringLiteral("03"));
        QVERIFY(page.MainData->text("name").isEmpty());
        page.MainData->setValue("name", "绿");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT name FROM t_colour WHERE code = '03'").toString(),
                 QStringLiteral("绿"));
    }

    // 编辑 lasts from the button to 保存 or 取消: a row move posts the row and the next row
    // takes typing, 保存 and Ctrl+S answer all the while, and one save stores both rows. Once
    // saved the grid takes no typing.
    void editLastsAcrossRowsUntilSaved() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showOnColourGrid(page);
        page.actEdit->trigger();
        const int amount = page.colourGrid->dataModel()->columnOfField("amount");
        QLineEdit* editor =
            test::typeIntoCell(page.colourGrid, page.colourGrid->model()->index(0, amount), "3.5");
        QVERIFY(editor);
        QVERIFY(page.colourGrid->commitEditor());
        page.colourGrid->setCurrentIndex(page.colourGrid->model()->index(1, amount));
        QCOMPARE(page.MainData->currentRow(), 1);
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QVERIFY(page.actSave->isEnabled());
        QVERIFY(page.actCancel->isEnabled());
        editor =
            test::typeIntoCell(page.colourGrid, page.colourGrid->model()->index(1, amount), "4");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT amount FROM t_colour WHERE code = '01'").toDouble(), 3.5);
        QCOMPARE(db::scalar("SELECT amount FROM t_colour WHERE code = '02'").toDouble(), 4.0);
        QVERIFY(!page.actSave->isEnabled());
        QVERIFY(page.actEdit->isEnabled());

        // At rest the grid takes no typing.
        const QModelIndex cell = page.colourGrid->model()->index(0, amount);
        QVERIFY(!(page.colourGrid->model()->flags(cell) & Qt::ItemIsEditable));
        page.colourGrid->setFocus();
        page.colourGrid->setCurrentIndex(cell);
        QTest::keyClick(page.colourGrid, Qt::Key_7);
        QVERIFY(!page.colourGrid->indexWidget(cell));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
    }

    // 取消 drops the text of an open cell with the row's change.
    void cancelDropsTheOpenCell() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showOnColourGrid(page);
        page.actEdit->trigger();
        const QModelIndex cell = amountCell(page.colourGrid, 0);
        QVERIFY(test::typeIntoCell(page.colourGrid, cell, "1,5"));
        page.actCancel->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QVERIFY(!page.colourGrid->indexWidget(cell));
        QVERIFY(msgs.shown().empty());
        QCOMPARE(page.MainData->value("amount").toDouble(), 12.5);
    }

    void keyTakenAfterTheCheckShowsTheDuplicateText() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showActive(page);
        page.tabs()->setCurrentIndex(1);
        page.actInset->trigger();
        page.sizes->setValue("code", "S");
        page.sizes->setValue("name", "另一个小");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[S]不能建立重复数据,请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(page.sizes->state(), DataSetState::Insert);
        QCOMPARE(page.sizes->text("name"), QStringLiteral("另一个小"));
        // A database failure that is no duplicate still shows the database's message.
        page.actCancel->trigger();
        db::execute("DROP TABLE t_colour");
        page.tabs()->setCurrentIndex(0);
        page.actEdit->trigger();
        page.MainData->setValue("name", "紫");
        page.actSave->trigger();
        QVERIFY(!msgs.lastText().contains(QStringLiteral("不能建立重复数据")));
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
    }

    void sumFooterFollowsValues() {
        test::TestDatabase fixture;
        createGridTables();
        AllRights rights;
        ScriptedMessages msgs;
        SetupGridPage page(QStringLiteral("合计"), nullptr);
        page.MainData->setSql(QStringLiteral("SELECT * FROM t_colour ORDER BY code"));
        page.MainData->setUpdateTable(QStringLiteral("t_colour"), {QStringLiteral("code")});
        page.MainData->field(QStringLiteral("amount")).setDisplayLabel(QStringLiteral("金额"));
        auto* grid = new DataGrid(page.MainData, page.pnlMain);
        page.mainLayout()->addWidget(grid);
        QLabel* footer = addSumFooter(grid, page.mainLayout(), {QStringLiteral("amount")});
        page.MainData->open();
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：19.75"));
        page.MainData->setReadOnly(false);
        page.MainData->setValue("amount", 1000);
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：1,007.25"));
        page.MainData->append();
        page.MainData->setValue("code", "03");
        page.MainData->setValue("amount", -7.25);
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：1,000.00"));
        page.MainData->cancel();
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：1,007.25"));
    }

    void dateFilterCountsOnlyWhenTicked_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("hasValue");
        QTest::newRow("clear") << false << QDate(2026, 3, 1) << false;
        QTest::newRow("ticked") << true << QDate(2026, 3, 1) << true;
        QTest::newRow("ticked at a year end") << true << QDate(2025, 12, 31) << true;
    }
    void dateFilterCountsOnlyWhenTicked() {
        QFETCH(bool, ticked);
        QFETCH(QDate, date);
        QFETCH(bool, hasValue);
        DateFilter filter(QStringLiteral("登记日期"));
        QCOMPARE(filter.checkBox()->text(), QStringLiteral("登记日期"));
        QVERIFY(!filter.value().has_value()); // clear when made
        filter.setDate(date);
        filter.setTicked(ticked);
        QCOMPARE(filter.value().has_value(), hasValue);
        if (hasValue)
            QCOMPARE(*filter.value(), date);
        QCOMPARE(filter.date(), date);
    }
};

QTEST_MAIN(TstSetupGridPage)
#include "tst_setup_grid_page.moc"
