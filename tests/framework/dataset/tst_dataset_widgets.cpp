#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/export/ExportTable.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/report/ReportCaller.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::framework;
using db::execute;
using db::scalar;

namespace {

void createMembers() {
    execute(QStringLiteral("CREATE TABLE T_M (Code VARCHAR(10) PRIMARY KEY, Name VARCHAR(20), "
                           "Sex VARCHAR(1), isStop VARCHAR(1), Balance DOUBLE PRECISION, "
                           "Birthday DATE)"));
    execute(QStringLiteral("INSERT INTO T_M VALUES ('01', '甲', '1', 'n', 1234.5, '1990-05-02')"));
    execute(QStringLiteral("INSERT INTO T_M VALUES ('02', '乙', '2', 'y', 20, NULL)"));
}

void openMembers(DataSet& ds) {
    ds.setSql(QStringLiteral("SELECT Code, Name, Sex, isStop, Balance, Birthday FROM T_M "
                             "ORDER BY Code"));
    ds.setUpdateTable(QStringLiteral("T_M"), {QStringLiteral("Code")});
    ds.setDisplayLabels({{QStringLiteral("Code"), QStringLiteral("编码")},
                         {QStringLiteral("Name"), QStringLiteral("姓名")},
                         {QStringLiteral("Balance"), QStringLiteral("余额")}});
    ds.field(QStringLiteral("Sex")).setVisible(false);
    ds.field(QStringLiteral("Balance")).setNumberFormat(2, true);
    ds.field(QStringLiteral("Birthday")).setDateFormat(QStringLiteral("yyyy/MM/dd"));
    ds.field(QStringLiteral("isStop")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    ds.open();
}

// Types `text` key by key; characters outside ASCII arrive as keys carrying their text, as an
// input method hands them over.
void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

class TstDataSetWidgets : public QObject {
    Q_OBJECT

private slots:
    void modelShowsVisibleFieldsWithLabelsAndFormats() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        DataSetModel model(&ds);
        QCOMPARE(model.columnCount(), 5); // Sex hidden
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("编码"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString().toLower(),
                 QStringLiteral("isstop"));
        const int balance = model.columnOfField(QStringLiteral("Balance"));
        QCOMPARE(model.data(model.index(0, balance)).toString(), QStringLiteral("1,234.50"));
        const int birthday = model.columnOfField(QStringLiteral("Birthday"));
        QCOMPARE(model.data(model.index(0, birthday)).toString(), QStringLiteral("1990/05/02"));
        QCOMPARE(model.data(model.index(1, birthday)).toString(), QString());
        QCOMPARE(model.data(model.index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // Showing a hidden field later adds its column.
        ds.field(QStringLiteral("Sex")).setVisible(true);
        QCOMPARE(model.columnCount(), 6);

        // Sorting through the model reorders the dataset.
        model.sort(model.columnOfField(QStringLiteral("Balance")), Qt::AscendingOrder);
        QCOMPARE(ds.valueAt(0, 0).toString(), QStringLiteral("02"));

        // A list's cells are not edited; an editable grid's cell edits the dataset.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("丙")));
        QCOMPARE(ds.state(), DataSetState::Browse);
        std::unique_ptr<DataGrid> editable(makeEditableGrid(&ds, nullptr));
        QVERIFY(editable->model()->setData(editable->model()->index(0, 1), QStringLiteral("丙")));
        QCOMPARE(ds.state(), DataSetState::Edit);
        QVERIFY(ds.post());
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM T_M WHERE Code='02'")).toString(),
                 QStringLiteral("丙"));
    }

    // The columns of showOnlyFields are shown in the listed order, not the query's, in the
    // grid and in what reports see; before or after open, and again after a reopen.
    void shownOrderIsTheListedOrder() {
        test::TestDatabase fixture;
        createMembers();
        const QStringList listed{QStringLiteral("Balance"), QStringLiteral("name"),
                                 QStringLiteral("Code")};
        auto columns = [](const DataSetModel& model) {
            QStringList names;
            for (int c = 0; c < model.columnCount(); ++c)
                names << model.dataSet()->field(model.fieldIndexOfColumn(c)).name().toLower();
            return names;
        };
        const QStringList expected{QStringLiteral("balance"), QStringLiteral("name"),
                                   QStringLiteral("code")};
        for (const bool beforeOpen : {true, false}) {
            DataSet ds;
            if (beforeOpen)
                ds.showOnlyFields(listed);
            openMembers(ds);
            if (!beforeOpen)
                ds.showOnlyFields(listed);
            DataSetModel model(&ds);
            QCOMPARE(columns(model), expected);
            QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("余额"));
            QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("01"));
            ds.refresh();
            QCOMPARE(columns(model), expected);
            // A field shown later by itself follows the listed ones.
            ds.field(QStringLiteral("Sex")).setVisible(true);
            QCOMPARE(columns(model), expected + QStringList{QStringLiteral("sex")});
        }
        QWidget screen;
        auto* members = new DataSet(&screen, QStringLiteral("qryMember"));
        openMembers(*members);
        members->showOnlyFields(listed);
        members->setReportName(QStringLiteral("会员资料"));
        const report::ReportDataSets offered = report::collectReportDataSets(&screen);
        QCOMPARE(offered.size(), size_t(1));
        QCOMPARE(offered[0]->fieldIndex(QStringLiteral("余额")), 0);
        QCOMPARE(offered[0]->fieldIndex(QStringLiteral("编码")), 2);
        QCOMPARE(offered[0]->value(0, 2).toString(), QStringLiteral("01"));
    }

    void gridFollowsTheCurrentRow() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        DataGrid grid(&ds);
        QCOMPARE(grid.currentIndex().row(), 0);
        ds.next();
        QCOMPARE(grid.currentIndex().row(), 1);
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QCOMPARE(ds.currentRow(), 0);
        // A row that cannot be posted holds the grid on it.
        ds.on(DataSet::Event::BeforePost, [](DataSet&) { throw DataSetAbort(); });
        ds.setValue(QStringLiteral("Name"), QStringLiteral("x"));
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QCoreApplication::processEvents();
        QCOMPARE(ds.currentRow(), 0);
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(boundDataSet(&grid), &ds);
    }

    // Leaving a row posts it; when that post fails, or what follows the move fails, the
    // operator is told and the grid shows the dataset's row.
    void failedMovesFromTheGridAreShown() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        DataGrid grid(&ds);
        ScriptedMessages msgs;
        // A new row whose key is taken: the database refuses the implicit post.
        QVERIFY(ds.append());
        ds.setValue(QStringLiteral("Code"), QStringLiteral("01"));
        ds.setValue(QStringLiteral("Name"), QStringLiteral("重复"));
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QTRY_COMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(ds.state(), DataSetState::Insert);
        QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("重复"));
        QCOMPARE(grid.currentIndex().row(), ds.currentRow());
        ds.cancel();

        // A detail query that fails after the move: shown, nothing escapes the grid.
        ds.on(DataSet::Event::AfterScroll, [](DataSet&) { throw db::DbError("明细查询失败"); });
        msgs.clear();
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QTRY_COMPARE(msgs.lastText(), QStringLiteral("明细查询失败"));
        QCOMPARE(grid.currentIndex().row(), ds.currentRow());
    }

    // The drop-down list picks its own two columns and leaves the caller's dataset as it is.
    void dropDownColumnsAreTheGridsOwn() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        DataGrid grid(&ds);
        const int before = grid.model()->columnCount();
        DataGrid list(&ds);
        list.dataModel()->showFields({QStringLiteral("Name"), QStringLiteral("Code")},
                                     {QStringLiteral("名称"), QStringLiteral("代码")});
        QCOMPARE(list.model()->columnCount(), 2);
        QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
        QCOMPARE(list.model()->data(list.model()->index(0, 1)).toString(), QStringLiteral("01"));
        QCOMPARE(grid.model()->columnCount(), before);
        QVERIFY(ds.field(QStringLiteral("Balance")).isVisible());
        QCOMPARE(ds.field(QStringLiteral("Code")).displayLabel(), QStringLiteral("编码"));
        // Still its own after the caller re-opens or changes its fields.
        ds.field(QStringLiteral("Sex")).setVisible(true);
        ds.refresh();
        QCOMPARE(list.model()->columnCount(), 2);
    }

    // A number cell is edited as text whatever the type of its value (a new row's whole-number
    // default included) and read by the one parse under the field's rule; a refused text is
    // told, keeps the value and opens the cell again with the text typed.
    void numberCellsReadTypedText_data() {
        QTest::addColumn<bool>("declared"); // the field declares its rule
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QVariant>("stored");
        const QString notNumber = QStringLiteral("[%1]中输入的[%2]不是有效的数值,请重新输入!");
        // clang-format off
        QTest::newRow("0.9") << true << "0.9" << QString() << QVariant(0.9);
        QTest::newRow("full-width") << true << QStringLiteral("\uFF10\uFF0E\uFF18") << QString() << QVariant(0.8);
        QTest::newRow("blank is null") << true << "" << QString() << QVariant();
        QTest::newRow("out of range") << true << "1.5" << "折扣率不能小于0或大于1!" << QVariant(1);
        QTest::newRow("grouping") << true << "1,000" << notNumber.arg("折扣率", "1,000") << QVariant(1);
        QTest::newRow("undeclared 0.9") << false << "0.9" << QString() << QVariant(0.9);
        QTest::newRow("undeclared nan") << false << "nan" << notNumber.arg("余额", "nan") << QVariant(1);
        // clang-format on
    }
    void numberCellsReadTypedText() {
        QFETCH(bool, declared);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QVariant, stored);
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        if (declared)
            ds.field(QStringLiteral("Balance"))
                .setNumberRule(discountRateRule(QStringLiteral("折扣率")));
        openMembers(ds);
        std::unique_ptr<DataGrid> owned(makeEditableGrid(&ds, nullptr));
        DataGrid& grid = *owned;
        grid.show();
        QVERIFY(ds.append());
        ds.setValue(QStringLiteral("Balance"), 1); // a whole-number default
        const QModelIndex cell =
            grid.model()->index(ds.currentRow(), grid.dataModel()->columnOfField("Balance"));
        grid.setCurrentIndex(cell);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1"));
        ScriptedMessages msgs;
        editor->selectAll();
        for (const QChar c : typed) // keyClicks takes ASCII only
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits after the key
        if (stored.isValid())
            QCOMPARE(ds.value(QStringLiteral("Balance")), stored);
        else
            QVERIFY(ds.isNull(QStringLiteral("Balance")));
        if (refusal.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(msgs.shown().empty());
            return;
        }
        QTRY_COMPARE(msgs.lastText(), refusal);
        auto* again = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        QVERIFY(again);
        QCOMPARE(again->text(), typed);
    }

    // A refused text is told when it is typed and again by every save (a save always
    // answers); a click on another row refuses it quietly, the cell open with the text; a new
    // text is told again.
    void aRefusedCellIsToldOnce() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        ds.field(QStringLiteral("Balance"))
            .setNumberRule(discountRateRule(QStringLiteral("折扣率")));
        openMembers(ds);
        QWidget window;
        auto* grid = makeEditableGrid(&ds, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ScriptedMessages msgs;
        const int balance = grid->dataModel()->columnOfField(QStringLiteral("Balance"));
        const QModelIndex cell = grid->model()->index(1, balance);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        auto type = [&](const QString& text) {
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        type(QStringLiteral("2o"));
        QTRY_COMPARE(int(msgs.texts().size()), 1);
        QVERIFY(!commitOpenEditors(&window)); // the save stops and says why
        QTest::qWait(20);
        QCOMPARE(int(msgs.texts().size()), 2);
        QVERIFY(!commitOpenEditors(&window)); // and so does the next one
        QCOMPARE(int(msgs.texts().size()), 3);
        QCOMPARE(msgs.lastText(), msgs.texts().first());
        msgs.clear();
        const QRect other = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        QTest::qWait(20);
        QCOMPARE(int(msgs.texts().size()), 0);
        QCOMPARE(ds.currentRow(), 1);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("2o"));
        // Another refused text is another refusal.
        editor->selectAll();
        QTest::keyClicks(editor, "x1");
        QVERIFY(!commitOpenEditors(&window));
        QCOMPARE(int(msgs.texts().size()), 1);
        QVERIFY(msgs.lastText().contains(QStringLiteral("x1")));
        QCOMPARE(ds.value(QStringLiteral("Balance")).toDouble(), 20.0);
    }

    // A box that cannot take typing leaves the Tab chain while it cannot, so that keys typed
    // after Tab never land where they are dropped; a click still reaches it, and a box with a
    // shown pick list stays in the chain (typing opens the list).
    void readOnlyBoxesLeaveTheTabChain() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* name = new QLineEdit(&form);
        auto* balance = new QLineEdit(&form);
        auto* code = new QLineEdit(&form);
        auto* pick = new QPushButton(QStringLiteral("…"), &form);
        auto* fixed = new QLineEdit(&form);
        fixed->setFocusPolicy(Qt::NoFocus);
        for (QWidget* w :
             {(QWidget*)name, (QWidget*)balance, (QWidget*)code, (QWidget*)pick, (QWidget*)fixed})
            layout->addWidget(w);
        openPickerByKeys(code, pick);
        bindLineEdit(name, &ds, QStringLiteral("Name"));
        bindTypedNumber(balance, &ds, QStringLiteral("Balance"),
                        unsignedMoneyRule(QStringLiteral("余额")));
        bindLineEdit(code, &ds, QStringLiteral("Code"));
        bindLineEdit(fixed, &ds, QStringLiteral("Sex"));
        const auto policies = [&] {
            return QList<Qt::FocusPolicy>{name->focusPolicy(), balance->focusPolicy(),
                                          code->focusPolicy(), fixed->focusPolicy()};
        };
        QCOMPARE(policies(), (QList<Qt::FocusPolicy>{Qt::StrongFocus, Qt::StrongFocus,
                                                     Qt::StrongFocus, Qt::NoFocus}));
        for (const char* f : {"Name", "Balance", "Code"})
            ds.field(QString::fromLatin1(f)).setReadOnly(true);
        QVERIFY(name->isReadOnly() && balance->isReadOnly() && code->isReadOnly());
        QCOMPARE(policies(), (QList<Qt::FocusPolicy>{Qt::ClickFocus, Qt::ClickFocus,
                                                     Qt::StrongFocus, Qt::NoFocus}));
        // A hidden pick button is no pick list.
        pick->hide();
        ds.field(QStringLiteral("Code")).setReadOnly(false);
        ds.field(QStringLiteral("Code")).setReadOnly(true);
        QCOMPARE(code->focusPolicy(), Qt::ClickFocus);
        for (const char* f : {"Name", "Balance", "Code"})
            ds.field(QString::fromLatin1(f)).setReadOnly(false);
        QCOMPARE(policies(), (QList<Qt::FocusPolicy>{Qt::StrongFocus, Qt::StrongFocus,
                                                     Qt::StrongFocus, Qt::NoFocus}));
    }

    // A new row starts in its first editable column, not in the column last used.
    void aNewRowStartsInItsFirstEditableColumn() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        ds.field(QStringLiteral("Code")).setReadOnly(true);
        openMembers(ds);
        std::unique_ptr<DataGrid> grid(makeEditableGrid(&ds, nullptr));
        grid->show();
        const int balance = grid->dataModel()->columnOfField(QStringLiteral("Balance"));
        grid->setCurrentIndex(grid->model()->index(0, balance));
        ds.setReadOnly(false);
        QVERIFY(ds.append());
        QCOMPARE(grid->currentIndex().row(), ds.currentRow());
        QCOMPARE(grid->currentIndex().column(),
                 grid->dataModel()->columnOfField(QStringLiteral("Name")));
        // A list has no editable column: its new row starts at the first.
        ds.cancel();
        DataGrid list(&ds);
        list.setCurrentIndex(list.model()->index(0, 2));
        QVERIFY(ds.append());
        QCOMPARE(list.currentIndex().column(), 0);
    }

    // A field learns what its column holds from the column's name, and every surface shows it
    // so: grid cells, a bound box, the value an export writes. A computed column has a kind only
    // when the screen gives it one; a shown floating field without a kind is told apart.
    void fieldsShowTheKindOfTheirColumn() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE T_K (ID INTEGER PRIMARY KEY, CardYuE DOUBLE "
                               "PRECISION, kcPrice DOUBLE PRECISION, number DOUBLE PRECISION, "
                               "CardJiFen DOUBLE PRECISION, Odd DOUBLE PRECISION)"));
        execute(QStringLiteral("INSERT INTO T_K VALUES (1, :m, 0.1, -12, 0, 1.5)"),
                {{"m", 0.1 + 0.2}});
        execute(QStringLiteral("INSERT INTO T_K VALUES (2, :m, 12.3456, :q, NULL, NULL)"),
                {{"m", 1.515}, {"q", 0.1 + 0.2}});
        DataSet ds;
        ds.setSql(QStringLiteral("SELECT ID, CardYuE, kcPrice, number, CardJiFen, Odd, "
                                 "CardYuE * 2 AS Twice, CardYuE * 3 AS Thrice FROM T_K "
                                 "ORDER BY ID"));
        ds.field(QStringLiteral("Twice")).setKind(db::ColumnKind::Money);
        ds.field(QStringLiteral("Thrice")).setVisible(false);
        ds.open();
        DataSetModel model(&ds);

        using K = db::ColumnKind;
        const std::vector<std::pair<QString, std::optional<K>>> kinds = {
            {QStringLiteral("ID"), std::nullopt},     {QStringLiteral("CardYuE"), K::Money},
            {QStringLiteral("kcPrice"), K::Price},    {QStringLiteral("number"), K::Quantity},
            {QStringLiteral("CardJiFen"), K::Points}, {QStringLiteral("Odd"), std::nullopt},
            {QStringLiteral("Twice"), K::Money},      {QStringLiteral("Thrice"), std::nullopt}};
        for (const auto& [name, kind] : kinds) {
            QCOMPARE(ds.field(name).kind(), kind);
            QCOMPARE(ds.field(name).isMoney(), kind == K::Money);
        }
        // Only the shown floating column nobody gave a kind is reported.
        QVERIFY(ds.field(QStringLiteral("Odd")).isShownFloatWithoutKind());
        for (const char* f : {"ID", "CardYuE", "Twice", "Thrice"})
            QVERIFY2(!ds.field(QString::fromLatin1(f)).isShownFloatWithoutKind(), f);

        auto cell = [&](int row, const char* field, int role = Qt::DisplayRole) {
            return model.index(row, model.columnOfField(QString::fromLatin1(field))).data(role);
        };
        const std::vector<std::tuple<int, const char*, QString>> shown = {
            {0, "CardYuE", "0.30"},    {0, "kcPrice", "0.10"}, {0, "number", "-12"},
            {0, "CardJiFen", "0"},     {0, "Twice", "0.60"},   {1, "CardYuE", "1.52"},
            {1, "kcPrice", "12.3456"}, {1, "number", "0.3"},   {1, "CardJiFen", ""}};
        for (const auto& [row, field, text] : shown)
            QCOMPARE(cell(row, field).toString(), text);
        // An export writes the amounts as shown: 0.30 and 1.52, not 0.30000000000000004 and
        // 1.515.
        QCOMPARE(cell(0, "CardYuE", DataSetModel::ShownValueRole).toDouble(), 0.3);
        QCOMPARE(cell(1, "CardYuE", DataSetModel::ShownValueRole).toDouble(), 1.52);
        QCOMPARE(cell(1, "kcPrice", DataSetModel::ShownValueRole).toDouble(), 12.3456);
        const exporting::ExportTable exported(&model);
        QCOMPARE(exported.value(1, model.columnOfField(QStringLiteral("CardYuE"))).toDouble(),
                 1.52);

        QWidget panel;
        auto* balance = new QLineEdit(&panel);
        auto* typed = new QLineEdit(&panel);
        bindLineEdit(balance, &ds, QStringLiteral("CardYuE"));
        bindTypedNumber(typed, &ds, QStringLiteral("CardYuE"), moneyRule(QStringLiteral("余额")));
        QCOMPARE(balance->text(), QStringLiteral("0.30"));
        QCOMPARE(typed->text(), QStringLiteral("0.30"));
        ds.next();
        QCOMPARE(balance->text(), QStringLiteral("1.52"));
        QCOMPARE(typed->text(), QStringLiteral("1.52"));
    }

    void bindersWriteAndFollowTheRow() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        QWidget panel;
        auto* name = new QLineEdit(&panel);
        auto* stop = new QCheckBox(&panel);
        auto* sex = new QComboBox(&panel);
        auto* birthday = new EntryDateEdit(&panel);
        bindLineEdit(name, &ds, QStringLiteral("Name"));
        bindCheckBox(stop, &ds, QStringLiteral("isStop"));
        bindComboBox(sex, &ds, QStringLiteral("Sex"),
                     {{QStringLiteral("1"), QStringLiteral("男")},
                      {QStringLiteral("2"), QStringLiteral("女")}});
        bindDateEdit(birthday, &ds, QStringLiteral("Birthday"));

        QCOMPARE(name->text(), QStringLiteral("甲"));
        QVERIFY(!stop->isChecked());
        QCOMPARE(sex->currentText(), QStringLiteral("男"));
        QCOMPARE(birthday->date(), QDate(1990, 5, 2));

        ds.next();
        QCOMPARE(name->text(), QStringLiteral("乙"));
        QVERIFY(stop->isChecked());
        QCOMPARE(sex->currentText(), QStringLiteral("女"));
        QCOMPARE(birthday->text().trimmed(), QString()); // null date shows empty

        QTest::keyClicks(name, QStringLiteral("Z"));
        QCOMPARE(ds.state(), DataSetState::Edit);
        QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("乙Z"));
        stop->click();
        QCOMPARE(ds.text(QStringLiteral("isStop")), QStringLiteral("n"));
        sex->setCurrentIndex(0);
        emit sex->activated(0);
        QCOMPARE(ds.text(QStringLiteral("Sex")), QStringLiteral("1"));
        birthday->setDate(QDate(2000, 1, 31));
        QVERIFY(ds.post());
        const auto row = db::firstRow(QStringLiteral("SELECT * FROM T_M WHERE Code='02'"));
        QCOMPARE(row->value("Name").toString(), QStringLiteral("乙Z"));
        QCOMPARE(row->value("isStop").toString(), QStringLiteral("n"));
        QCOMPARE(row->value("Sex").toString(), QStringLiteral("1"));
        QCOMPARE(db::readDate(row->value("Birthday")), QDate(2000, 1, 31));

        // Cancel puts the stored value back into the edit; read-only locks the widgets.
        QTest::keyClicks(name, QStringLiteral("x"));
        ds.cancel();
        QCOMPARE(name->text(), QStringLiteral("乙Z"));
        ds.setReadOnly(true);
        QVERIFY(name->isReadOnly());
        QVERIFY(!stop->isEnabled());
        QCOMPARE(boundDataSet(name), &ds);
    }

    // A row in Browse (as after a save) enters Edit with the first keystroke into a bound box;
    // that must not put the old value back under the typing ("张三" + Ctrl+A + "李四" gave
    // "张三四", "abc" retyped as "xyz" gave "abcyz").
    void typingRightAfterASaveKeepsEveryKeystroke_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        // clang-format off
        QTest::newRow("text box, Latin") << "line" << "Name" << "xyz" << QVariant("xyz");
        QTest::newRow("text box, Chinese") << "line" << "Name" << "李四" << QVariant("李四");
        QTest::newRow("memo") << "memo" << "Name" << "xyz" << QVariant("xyz");
        QTest::newRow("number box") << "number" << "Balance" << "12.5" << QVariant(12.5);
        // clang-format on
    }
    void typingRightAfterASaveKeepsEveryKeystroke() {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        openMembers(ds);
        QWidget panel;
        QWidget* box = nullptr;
        if (kind == "memo") {
            auto* memo = new QPlainTextEdit(&panel);
            bindPlainTextEdit(memo, &ds, field);
            box = memo;
        } else {
            auto* edit = new QLineEdit(&panel);
            if (kind == "number")
                bindTypedNumber(edit, &ds, field, moneyRule(QStringLiteral("余额")));
            else
                bindLineEdit(edit, &ds, field);
            box = edit;
        }
        panel.show();
        QVERIFY(ds.edit());
        QVERIFY(ds.setValue(QStringLiteral("Name"), QStringLiteral("张三")));
        QVERIFY(ds.setValue(QStringLiteral("Balance"), 7));
        QVERIFY(ds.post());
        QCOMPARE(ds.state(), DataSetState::Browse);

        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeKeys(box, typed);
        const QString shown = kind == "memo" ? static_cast<QPlainTextEdit*>(box)->toPlainText()
                                             : static_cast<QLineEdit*>(box)->text();
        QCOMPARE(shown, typed);
        QCOMPARE(ds.state(), DataSetState::Edit);
        QVERIFY(ds.post());
        QCOMPARE(db::scalar(QStringLiteral("SELECT %1 FROM T_M WHERE Code = '01'").arg(field))
                     .toString(),
                 stored.toString());
    }

    // A read-only field keeps its box read-only whatever the row does; access follows the
    // Field when it changes.
    void readOnlyFieldKeepsItsBoxReadOnly() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        ds.field(QStringLiteral("Sex")).setReadOnly(true); // declared before the open
        openMembers(ds);
        QWidget panel;
        auto* name = new QLineEdit(&panel);
        auto* sex = new QLineEdit(&panel);
        bindLineEdit(name, &ds, QStringLiteral("Name"));
        bindLineEdit(sex, &ds, QStringLiteral("Sex"));
        const auto check = [&](const char* step) {
            if (!sex->isReadOnly())
                QFAIL(qPrintable(QStringLiteral("editable after: ") + QLatin1String(step)));
        };
        check("open");
        QVERIFY(!name->isReadOnly());
        QTest::keyClicks(name, QStringLiteral("x"));
        QCOMPARE(ds.state(), DataSetState::Edit);
        check("typing into another box");
        QVERIFY(ds.post());
        check("post");
        QVERIFY(ds.append());
        check("append");
        ds.cancel();
        check("cancel");
        QVERIFY(ds.next());
        check("move");
        ds.field(QStringLiteral("Sex")).setReadOnly(false);
        QVERIFY(!sex->isReadOnly());
        ds.field(QStringLiteral("Sex")).setReadOnly(true);
        QVERIFY(sex->isReadOnly());
        // Code still sets it (a picker).
        QVERIFY(ds.setValue(QStringLiteral("Sex"), QStringLiteral("2")));
        QCOMPARE(sex->text(), QStringLiteral("2"));
    }

    // Cancelling a new row of an empty dataset leaves no row: its boxes empty and lock.
    void cancelledInsertIntoAnEmptyDataSetClearsItsBoxes() {
        test::TestDatabase fixture;
        createMembers();
        DataSet ds;
        ds.setSql(QStringLiteral("SELECT Code, Name FROM T_M WHERE 1 = 0"));
        ds.setUpdateTable(QStringLiteral("T_M"), {QStringLiteral("Code")});
        ds.open();
        QWidget panel;
        auto* name = new QLineEdit(&panel);
        bindLineEdit(name, &ds, QStringLiteral("Name"));
        QSignalSpy moved(&ds, &DataSet::currentChanged);
        QVERIFY(ds.append());
        QTest::keyClicks(name, QStringLiteral("abc"));
        QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("abc"));
        ds.cancel();
        QVERIFY(ds.isEmpty());
        QCOMPARE(moved.last().value(0).toInt(), -1);
        QCOMPARE(name->text(), QString());
        QVERIFY(name->isReadOnly());
    }

    void screenOffersNamedDataSetsToReports() {
        test::TestDatabase fixture;
        createMembers();
        QWidget screen;
        auto* members = new DataSet(&screen, QStringLiteral("qryMember"));
        openMembers(*members);
        members->setReportName(QStringLiteral("会员资料"));
        auto* unnamed = new DataSet(&screen, QStringLiteral("qryOther"));
        openMembers(*unnamed); // no report name: not offered
        const report::ReportDataSets offered = report::collectReportDataSets(&screen);
        QCOMPARE(offered.size(), size_t(1));
        QCOMPARE(offered[0]->userName(), QStringLiteral("会员资料"));
        QCOMPARE(offered[0]->rowCount(), 2);
        const int name = offered[0]->fieldIndex(QStringLiteral("姓名"));
        QVERIFY(name >= 0);
        QCOMPARE(offered[0]->value(1, name).toString(), QStringLiteral("乙"));
        QCOMPARE(offered[0]->fieldIndex(QStringLiteral("Sex")), -1); // hidden fields stay out
    }
};

QTEST_MAIN(TstDataSetWidgets)
#include "tst_dataset_widgets.moc"
