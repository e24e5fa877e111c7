#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/CellEditDelegate.h"
#include "framework/pages/GridDecorations.h"
#include "support/GridClicks.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::framework;
using db::execute;

namespace {

// A grid delegate as the pages make them: one column picked from a drop-down of its own.
class KindDelegate : public CellEditDelegate {
public:
    KindDelegate(int column, QObject* parent) : CellEditDelegate(parent), column_(column) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != column_)
            return CellEditDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->addItems({QString(), QStringLiteral("甲类"), QStringLiteral("乙类")});
        return box;
    }

protected:
    void showInEditor(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
        else
            CellEditDelegate::showInEditor(editor, index);
    }
    void writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                         const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText());
        else
            CellEditDelegate::writeFromEditor(editor, model, index);
    }

private:
    int column_;
};

// Two rows: the first with every cell filled, the second with empty dates and a kind that is
// not (or no longer) among the drop-down's choices.
struct CellGrid {
    DataSet ds;
    QWidget window;
    DataGrid* grid = nullptr;

    CellGrid() {
        execute(QStringLiteral("CREATE TABLE T_Cell (Code VARCHAR(10) PRIMARY KEY, "
                               "Name VARCHAR(20), Kind VARCHAR(10), Starts DATE, "
                               "Remind TIMESTAMP)"));
        execute(QStringLiteral("INSERT INTO T_Cell VALUES ('01', 'AB', '甲类', '2024-12-31', "
                               "'2024-05-06 14:00:00')"));
        execute(QStringLiteral("INSERT INTO T_Cell VALUES ('02', 'CD', '丙类', NULL, NULL)"));
        ds.setSql(QStringLiteral("SELECT Code, Name, Kind, Starts, Remind FROM T_Cell "
                                 "ORDER BY Code"));
        ds.setUpdateTable(QStringLiteral("T_Cell"), {QStringLiteral("Code")});
        ds.open();
        grid = makeEditableGrid(&ds, &window);
        auto* delegate = new KindDelegate(column("Kind"), grid);
        delegate->setDateColumn(column("Starts"));
        delegate->setDateTimeColumn(column("Remind"));
        grid->setItemDelegate(delegate);
        (new QVBoxLayout(&window))->addWidget(grid);
        window.resize(700, 300);
        window.show();
        grid->setFocus();
    }
    int column(const char* field) const { return grid->columnOf(QString::fromLatin1(field)); }
    QModelIndex cell(int row, const char* field) const {
        return grid->model()->index(row, column(field));
    }
    QVariant value(int row, const char* field) const {
        return ds.valueAt(row, ds.fieldIndex(QString::fromLatin1(field)));
    }
    // Makes the cell current and opens its editor by F2.
    QWidget* open(int row, const char* field) {
        grid->setCurrentIndex(cell(row, field));
        QTest::keyClick(grid, Qt::Key_F2);
        return grid->indexWidget(cell(row, field));
    }
};

// Keys as a clerk types them: each to the widget that has the focus at that moment.
void typeAtFocus(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (c.unicode() < 128)
            QTest::keyClick(focus, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), {});
    }
}

void keyAtFocus(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

} // namespace

class TstCellEditing : public QObject {
    Q_OBJECT

private slots:
    // Enter in an open editor takes the value and moves on to the next cell at once.
    void enterInAnOpenEditorMovesOn() {
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        QVERIFY(g.open(0, "Name"));
        typeAtFocus(QStringLiteral("XY"));
        keyAtFocus(Qt::Key_Return);
        QTRY_COMPARE(g.grid->currentIndex().column(), g.column("Name") + 1);
        QCOMPARE(g.grid->currentIndex().row(), 0);
        QCOMPARE(g.value(0, "Name").toString(), QStringLiteral("XY"));
        QVERIFY(!g.grid->indexWidget(g.cell(0, "Name")));
    }

    // Up and Down leave every cell for the next row; a date or a drop-down keeps its value.
    void upAndDownMoveBetweenRows_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("date") << "Starts";
        QTest::newRow("date-time") << "Remind";
        QTest::newRow("drop-down") << "Kind";
        QTest::newRow("text") << "Name";
    }
    void upAndDownMoveBetweenRows() {
        QFETCH(QString, field);
        const QByteArray name = field.toLatin1();
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        const QVariant before = g.value(0, name);
        QVERIFY(g.open(0, name));
        keyAtFocus(Qt::Key_Down);
        QTRY_COMPARE(g.grid->currentIndex().row(), 1);
        QCOMPARE(g.value(0, name), before);
        QVERIFY(g.open(1, name));
        keyAtFocus(Qt::Key_Up);
        QTRY_COMPARE(g.grid->currentIndex().row(), 0);
        QCOMPARE(g.value(0, name), before);
        QCOMPARE(g.grid->currentIndex().column(), g.column(name));
    }

    // A date or moment no calendar has is refused in the cell: nothing is written, the text
    // stays for mending with the focus, and every save says so again.
    void impossibleDatesAreRefusedInTheCell_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("date") << "Starts"
                              << "2024-02-30"
                              << QStringLiteral("[2024-02-30]不是有效的日期,请重新输入!");
        QTest::newRow("date-time")
            << "Remind"
            << "2024-13-01 10:00" << QStringLiteral("[2024-13-01 10:00]不是有效的时间,请重新输入!");
    }
    void impossibleDatesAreRefusedInTheCell() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const QByteArray name = field.toLatin1();
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        ScriptedMessages msgs;
        const QVariant before = g.value(0, name);
        QVERIFY(g.open(0, name));
        typeAtFocus(typed);
        for (int save = 1; save <= 2; ++save) {
            msgs.clear();
            QVERIFY(!commitOpenEditors(&g.window));
            QCOMPARE(msgs.lastText(), refusal);
            QCOMPARE(g.value(0, name), before);
            QWidget* editor = g.grid->indexWidget(g.cell(0, name));
            QVERIFY(editor);
            QCOMPARE(CellEditDelegate::editorValue(editor).toString(), typed);
            QTRY_VERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        }
        // Enter and Down are refused too: the row stays and keeps its value.
        keyAtFocus(Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(g.grid->currentIndex().row(), 0);
        QCOMPARE(g.value(0, name), before);
    }

    // Passing through a cell without typing writes nothing: an empty date stays empty, a
    // value not among the drop-down's choices stays as stored.
    void anEditorLeftUnchangedWritesNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("empty date") << "Starts";
        QTest::newRow("empty date-time") << "Remind";
        QTest::newRow("kind not offered") << "Kind";
        QTest::newRow("text") << "Name";
    }
    void anEditorLeftUnchangedWritesNothing() {
        QFETCH(QString, field);
        const QByteArray name = field.toLatin1();
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        QVERIFY(g.ds.moveTo(1));
        const QVariant before = g.value(1, name);
        QVERIFY(g.open(1, name));
        keyAtFocus(Qt::Key_Tab);
        QTRY_VERIFY(!g.grid->indexWidget(g.cell(1, name)));
        QVERIFY(!g.ds.isModified(field));
        QCOMPARE(g.value(1, name), before);
        QVERIFY(commitOpenEditors(&g.window));
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM T_Cell WHERE Code = '02' AND "
                                           "Starts IS NULL AND Remind IS NULL AND Kind = '丙类'"))
                     .toInt(),
                 1);
    }

    // The wheel over an open drop-down or date box, either way, steps nothing: the cell keeps
    // its value and nothing is written.
    void theWheelOverAnOpenEditorChangesNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("drop-down") << "Kind";
        QTest::newRow("date") << "Starts";
    }
    void theWheelOverAnOpenEditorChangesNothing() {
        QFETCH(QString, field);
        const QByteArray name = field.toLatin1();
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        const QVariant before = g.value(0, name);
        QWidget* editor = g.open(0, name);
        QVERIFY(editor);
        const QVariant shown = CellEditDelegate::editorValue(editor);
        for (const int delta : {-120, -120, 120, 120, 120}) {
            const QPoint at = editor->rect().center();
            QWheelEvent wheel(QPointF(at), QPointF(editor->mapToGlobal(at)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(editor, &wheel);
        }
        QCOMPARE(CellEditDelegate::editorValue(editor), shown);
        QVERIFY(commitOpenEditors(&g.window));
        QVERIFY(!g.ds.isModified(field));
        QCOMPARE(g.value(0, name), before);
    }

    // Keys typed right after a click on a cell of the current row go into that cell, the
    // first one included; none of them searches for a row.
    void keysTypedRightAfterAClickGoIntoTheCell() {
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        g.grid->setCurrentIndex(g.cell(0, "Code"));
        const QRect name = g.grid->visualRect(g.cell(0, "Name"));
        QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, name.center());
        typeAtFocus(QStringLiteral("02"));
        keyAtFocus(Qt::Key_Return);
        QTRY_COMPARE(g.value(0, "Name").toString(), QStringLiteral("02"));
        QCOMPARE(g.grid->currentIndex().row(), 0);
        QCOMPARE(g.ds.currentRow(), 0);
    }

    // An editor opens with its whole text selected, so that a date and time typed whole
    // replaces the old one wherever a double-click put the cursor.
    void aMomentTypedWholeReplacesTheCell() {
        test::TestDatabase fixture;
        CellGrid g;
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        const QModelIndex cell = g.cell(0, "Remind");
        g.grid->setCurrentIndex(cell);
        test::doubleClick(g.grid->viewport(), g.grid->visualRect(cell).center());
        QTRY_VERIFY(g.grid->indexWidget(cell));
        typeAtFocus(QStringLiteral("2024-12-31 23:59"));
        keyAtFocus(Qt::Key_Return);
        QTRY_VERIFY(!g.grid->indexWidget(cell));
        const QVariant stored = g.value(0, "Remind");
        const QString text = stored.metaType().id() == QMetaType::QDateTime
                                 ? stored.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                 : stored.toString().left(16);
        QCOMPARE(text, QStringLiteral("2024-12-31 23:59"));
    }
};

QTEST_MAIN(TstCellEditing)
#include "tst_cell_editing.moc"
