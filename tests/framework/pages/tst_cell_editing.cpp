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
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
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

// Two rows, in a test database of their own: the first with every cell filled, the second
// with empty dates and a kind that is not (or no longer) among the drop-down's choices.
struct CellGrid {
    test::TestDatabase fixture;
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

// Message boxes shown as a clerk sees them: modal, taking the focus from the editor while
// they are up, each answered as soon as it shows. Their texts are kept.
class ModalMessages {
public:
    ModalMessages() {
        previous_ = setMessageHandler([this](const MessageRequest& request) {
            texts << request.text;
            QMessageBox box(request.icon, request.title, request.text, QMessageBox::Ok,
                            QApplication::activeWindow());
            QTimer::singleShot(0, &box, [&box] { box.accept(); });
            box.exec();
            return std::optional<bool>(false);
        });
    }
    ~ModalMessages() { setMessageHandler(previous_); }
    ModalMessages(const ModalMessages&) = delete;
    ModalMessages& operator=(const ModalMessages&) = delete;
    QStringList texts;

private:
    MessageHandler previous_;
};

// Two tabs as the main window holds two pages, in a test database of their own: each a grid
// over its own dataset of T_Cell (a date column among them) and a line edit under it.
struct TwoPages {
    struct Page {
        DataSet ds;
        QWidget* sheet = nullptr;
        DataGrid* grid = nullptr;
        QLineEdit* line = nullptr;
    };
    test::TestDatabase fixture;
    QTabWidget tabs;
    Page pages[2];

    TwoPages() {
        execute(QStringLiteral("CREATE TABLE T_Cell (Code VARCHAR(10) PRIMARY KEY, "
                               "Points INTEGER, Ends DATE)"));
        execute(QStringLiteral("INSERT INTO T_Cell VALUES ('01', 5, '2024-12-31')"));
        execute(QStringLiteral("INSERT INTO T_Cell VALUES ('02', 6, '2026-10-01')"));
        for (Page& p : pages) {
            p.ds.setSql(QStringLiteral("SELECT Code, Points, Ends FROM T_Cell ORDER BY Code"));
            p.ds.setUpdateTable(QStringLiteral("T_Cell"), {QStringLiteral("Code")});
            p.ds.open();
            p.sheet = new QWidget;
            p.grid = makeEditableGrid(&p.ds, p.sheet);
            auto* delegate = new CellEditDelegate(p.grid);
            delegate->setDateColumn(p.grid->columnOf(QStringLiteral("Ends")));
            p.grid->setItemDelegate(delegate);
            p.line = new QLineEdit(p.sheet);
            auto* layout = new QVBoxLayout(p.sheet);
            layout->addWidget(p.grid);
            layout->addWidget(p.line);
            tabs.addTab(p.sheet, QStringLiteral("page"));
        }
        tabs.resize(700, 400);
        tabs.show();
    }
    QModelIndex cell(int page, int row, const char* field) const {
        const DataGrid* grid = pages[page].grid;
        return grid->model()->index(row, grid->columnOf(QString::fromLatin1(field)));
    }
    QVariant value(int page, int row, const char* field) const {
        return pages[page].ds.valueAt(row, pages[page].ds.fieldIndex(QString::fromLatin1(field)));
    }
    // Opens the cell by F2 on the page in front and types `typed` over it at the focus.
    void typeInto(int page, int row, const char* field, const QString& typed) {
        DataGrid* grid = pages[page].grid;
        QVERIFY(pages[page].ds.moveTo(row));
        QVERIFY(pages[page].ds.edit());
        grid->setFocus();
        grid->setCurrentIndex(cell(page, row, field));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->indexWidget(cell(page, row, field)));
        typeAtFocus(typed);
    }
    // The tab comes to the front as a click on it brings it.
    void bringToFront(int page) {
        tabs.setCurrentIndex(page);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    QString editorText(int page, int row, const char* field) const {
        QWidget* editor = pages[page].grid->indexWidget(cell(page, row, field));
        return editor ? CellEditDelegate::editorValue(editor).toString() : QString();
    }
};

} // namespace

class TstCellEditing : public QObject {
    Q_OBJECT

private slots:
    // Enter in an open editor takes the value and moves on to the next cell at once.
    void enterInAnOpenEditorMovesOn() {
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

    // Tab from the last cell of the last row and Shift+Tab from the first cell of the first
    // row stay on that cell, its editor open or not, in a grid of one row as in one of two:
    // what is typed next goes there, never into the other end of the row. The other way the
    // key still moves within the row.
    void tabStopsAtTheEndsOfTheRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("open");
        for (const int rows : {1, 2})
            for (const bool back : {false, true})
                for (const bool open : {false, true})
                    QTest::addRow("%d row(s), %s, %s", rows, back ? "Shift+Tab" : "Tab",
                                  open ? "editor open" : "cell selected")
                        << rows << back << open;
    }
    void tabStopsAtTheEndsOfTheRows() {
        QFETCH(int, rows);
        QFETCH(bool, back);
        QFETCH(bool, open);
        CellGrid g;
        if (rows == 1) {
            execute(QStringLiteral("DELETE FROM T_Cell WHERE Code = '02'"));
            g.ds.refresh();
        }
        QCOMPARE(g.ds.rowCount(), rows);
        QVERIFY(QTest::qWaitForWindowActive(&g.window));
        const int row = back ? 0 : rows - 1;
        const char* end = back ? "Code" : "Remind";
        const char* inner = back ? "Name" : "Starts";
        if (open) {
            QVERIFY(g.open(row, end));
        } else {
            g.grid->setCurrentIndex(g.cell(row, end));
            g.grid->setFocus();
        }
        const auto press = [](bool backwards) {
            QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
        };
        press(back);
        QCOMPARE(g.grid->currentIndex(), g.cell(row, end));
        QCOMPARE(g.ds.currentRow(), row);
        QVERIFY(g.grid->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == g.grid);
        press(!back);
        QCOMPARE(g.grid->currentIndex(), g.cell(row, inner));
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

    // A refused cell whose page is left keeps its refusal: it is neither told again nor
    // opened while the page is hidden (keys typed on the page in front stay there), and it
    // is told again, with its cell open on the typed text, when the page comes back; a save
    // meanwhile refuses and stores nothing.
    void aRefusalOnAHiddenPageWaitsForIt_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("date") << "Ends"
                              << "2024-13-01"
                              << QStringLiteral("[2024-13-01]不是有效的日期,请重新输入!");
        QTest::newRow("number") << "Points"
                                << "12x" << QString();
    }
    void aRefusalOnAHiddenPageWaitsForIt() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const QByteArray name = field.toLatin1();
        TwoPages w;
        QVERIFY(QTest::qWaitForWindowActive(&w.tabs));
        ScriptedMessages msgs;
        const QVariant before = w.value(0, 0, name);
        w.typeInto(0, 0, name, typed);
        if (field == "Points") // a number is refused when the editor is left
            keyAtFocus(Qt::Key_Return);
        QTRY_COMPARE(msgs.texts().size(), 1);
        const QString told = msgs.lastText();
        if (!refusal.isEmpty())
            QCOMPARE(told, refusal);

        w.bringToFront(1);
        w.pages[1].line->setFocus();
        QTest::qWait(20);
        typeAtFocus(QStringLiteral("HD"));
        QCOMPARE(w.pages[1].line->text(), QStringLiteral("HD"));
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY(!w.pages[0].grid->indexWidget(w.cell(0, 0, name)));

        w.bringToFront(0);
        QTRY_COMPARE(msgs.texts(), (QStringList{told, told}));
        QTRY_COMPARE(w.editorText(0, 0, name), typed);
        QWidget* editor = w.pages[0].grid->indexWidget(w.cell(0, 0, name));
        QTRY_VERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!commitOpenEditors(w.pages[0].sheet));
        QCOMPARE(msgs.lastText(), told);
        QCOMPARE(w.value(0, 0, name), before);
    }

    // Refused cells on two pages: each page shown tells its own refusal once and the other
    // stays quiet; nothing goes back and forth between them.
    void refusalsOnTwoPagesDoNotBounce() {
        TwoPages w;
        QVERIFY(QTest::qWaitForWindowActive(&w.tabs));
        ScriptedMessages msgs;
        const QString first = QStringLiteral("[2024-13-01]不是有效的日期,请重新输入!");
        const QString second = QStringLiteral("[2025-02-30]不是有效的日期,请重新输入!");
        w.typeInto(0, 0, "Ends", QStringLiteral("2024-13-01"));
        w.bringToFront(1);
        w.typeInto(1, 1, "Ends", QStringLiteral("2025-02-30"));
        QCOMPARE(msgs.texts(), (QStringList{first, second}));
        for (int round = 0; round < 2; ++round) {
            msgs.clear();
            w.bringToFront(0);
            QTest::qWait(50);
            QCOMPARE(msgs.texts(), QStringList{first});
            QCOMPARE(w.editorText(0, 0, "Ends"), QStringLiteral("2024-13-01"));
            msgs.clear();
            w.bringToFront(1);
            QTest::qWait(50);
            QCOMPARE(msgs.texts(), QStringList{second});
            QCOMPARE(w.editorText(1, 1, "Ends"), QStringLiteral("2025-02-30"));
        }
        QCOMPARE(w.value(0, 0, "Ends"), w.value(1, 0, "Ends"));
        QCOMPARE(db::readDate(w.value(1, 1, "Ends")), QDate(2026, 10, 1));
    }

    // An impossible date typed key after key into a date cell, with real message boxes that
    // take the focus as they come up: it is refused once and nothing is written, neither the
    // date before it nor one the date box made of the typed text.
    void anImpossibleDateTypedAtSpeedIsRefusedOnce() {
        TwoPages w;
        QVERIFY(QTest::qWaitForWindowActive(&w.tabs));
        ModalMessages msgs;
        w.typeInto(0, 1, "Ends", QStringLiteral("2026-02-30"));
        QTest::qWait(50);
        QCOMPARE(msgs.texts, QStringList{QStringLiteral("[2026-02-30]不是有效的日期,请重新输入!")});
        QCOMPARE(w.editorText(0, 1, "Ends"), QStringLiteral("2026-02-30"));
        QVERIFY(!commitOpenEditors(&w.tabs));
        QCOMPARE(db::readDate(w.value(0, 1, "Ends")), QDate(2026, 10, 1));
        QVERIFY(!w.pages[0].ds.isModified(QStringLiteral("Ends")));
    }
};

QTEST_MAIN(TstCellEditing)
#include "tst_cell_editing.moc"
