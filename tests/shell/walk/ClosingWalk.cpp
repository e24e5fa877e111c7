// The walk's leaving with work open: a page's tab, a dialog's Esc and the program's 关闭.

#include "ClosingWalk.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "RefusalTrips.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "WalkShell.h"
#include "WalkTyping.h"

#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/ShowOnTabs.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <optional>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;

// The exact question a page or dialog must ask before dropping unsaved work; both the answers and
// the counts match on this text.
const QString kUnsavedQuestion = QStringLiteral("数据未保存,是否保存?");

namespace {

int timesAsked(const QStringList& said) {
    // Counts exact matches only, so a question worded differently counts as not asked.
    return int(said.count(kUnsavedQuestion));
}

// While it lives, answers the question about unsaved work as it is told (是, 否, or 取消 for
// nothing), the question whether to leave the program 是 and every other 否; it keeps the
// texts of the boxes shown.
class Answering {
public:
    // Installs its handler in place of the current one and keeps that previous handler for the
    // destructor. Copying is deleted, so only one object restores it.
    explicit Answering(std::optional<bool> unsaved)
        : previous_(setMessageHandler([this, unsaved](const MessageRequest& r) {
              said_ << r.text;
              // The given answer goes to the unsaved question, where std::nullopt is the 取消 case.
              if (r.text == kUnsavedQuestion)
                  return unsaved;
              return std::optional<bool>(r.text == QStringLiteral("确定要退出本系统吗？"));
          })) {}
    // Putting the previous handler back means boxes shown after this scope get the handling they
    // had before it.
    ~Answering() { setMessageHandler(previous_); }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
    const QStringList& said() const { return said_; }

private:
    QStringList said_;
    MessageHandler previous_;
};

// The first in-place grid of a page that takes new rows.
DataGrid* newRowGrid(QWidget* page) {
    // editableGrids may hold null pointers for deleted grids, so the first live one is taken.
    for (const QPointer<DataGrid>& g : editableGrids(page))
        if (g)
            return g;
    return nullptr;
}

int rowsOf(const DataSet* ds) {
    // Counts the stored rows of the dataset's update table directly, not the rows the grid shows.
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ds->updateTable())).toInt();
}

// 新增 on the page's grid and a code typed into the new row's first cell; the grid, or null.
DataGrid* addTypedRow(QWidget* page) {
    DataGrid* grid = newRowGrid(page);
    QAction* add = page ? pageActionOf(page, QStringLiteral("新增")) : nullptr;
    if (!grid || !add)
        return nullptr;
    grid->setFocus();
    // Any modal that 新增 opens is passed to an empty callback, which does nothing with it.
    runOpeningModals([&] { add->trigger(); }, [](QDialog*) {});
    settle();
    const int column = firstTypable(grid, grid->dataSet()->currentRow());
    // Without a typable cell or the Insert state no row is pending, so null tells the caller the
    // walk could not add one.
    if (column < 0 || grid->dataSet()->state() != framework::DataSetState::Insert)
        return nullptr;
    typeIntoCell(grid, grid->dataModel()->index(grid->dataSet()->currentRow(), column),
                 QStringLiteral("97"));
    return grid;
}

// 编辑 and "W9" typed into the first text box of the page that takes it; the box, or null.
QLineEdit* typeIntoBox(QWidget* page) {
    if (QAction* a = pageActionOf(page, QStringLiteral("编辑")))
        runOpeningModals([&] { a->trigger(); }, [](QDialog*) {});
    settle();
    for (framework::FieldBinding* b : bindingsIn(page)) {
        auto* edit = qobject_cast<QLineEdit*>(b->parent());
        const framework::Field* field = b->dataSet()->findField(b->fieldName());
        // Skips date editors and boxes that are hidden, read-only or disabled. It also skips
        // numeric and key fields, and boxes too short for two characters or restricted by a mask
        // or validator, so the typed text can be expected to stay as typed.
        if (!edit || qobject_cast<framework::EntryDateEdit*>(edit) || !field ||
            !edit->isVisible() || edit->isReadOnly() || !edit->isEnabled() || field->isNumeric() ||
            isKey(b->dataSet(), b->fieldName()) || edit->maxLength() < 2 ||
            !edit->inputMask().isEmpty() || edit->validator())
            continue;
        typeInto(edit, QStringLiteral("W9"));
        settle();
        // Only a box showing exactly what was typed counts; otherwise the next binding is tried.
        if (edit->text() == QStringLiteral("W9"))
            return edit;
    }
    return nullptr;
}

} // namespace

// Adds a typed row on the page, then double-clicks its tab with every unsaved question answered 否.
// A fault is raised if no question was asked or the table's row count changed; the tab is closed
// at the end either way.
void closePendingPage(ScreenWalker& walker, ScriptedMessages&, WalkShell& shell,
                      const QString& page) {
    const QString name = QStringLiteral("tab");
    QWidget* p = shell.open(page);
    DataGrid* grid = p ? addTypedRow(p) : nullptr;
    if (!grid) {
        walker.fault(page, name, QStringLiteral("the walk could not add a row"));
        shell.closeTab(page);
        return;
    }
    QPointer<DataSet> ds(grid->dataSet());
    const QString table = ds->updateTable();
    const int before = rowsOf(ds);
    QStringList said;
    {
        // The Answering scope ends before the count is read, so the earlier handler is back for
        // what follows.
        const Answering no(false);
        shell.doubleClickTab(page);
        said = no.said();
    }
    // Uses the table name taken before the double-click rather than reading it through ds again.
    const int after = db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    if (timesAsked(said) == 0)
        walker.fault(page, name,
                     QStringLiteral("新增, a code typed, the tab double-clicked: no question "
                                    "\"%1\" (%2)")
                         .arg(kUnsavedQuestion,
                              said.isEmpty() ? QStringLiteral("nothing said") : said.join(u'/')));
    if (after != before)
        walker.fault(page, name,
                     QStringLiteral("新增, a code typed, the tab double-clicked, 否: %1 rows "
                                    "stored")
                         .arg(after - before));
    shell.closeTab(page);
}

// Opens 本机参数 from the toolbar, types into one line edit of the dialog it opens, and presses Esc
// with the unsaved question answered 否. A fault is raised if nothing could be typed or no question
// was asked.
void closeTypedDialog(ScreenWalker& walker, ScriptedMessages&, WalkShell& shell) {
    const QString screen = QStringLiteral("本机参数");
    QAction* open = shell.main().toolbarAction(screen);
    if (!open || !open->isEnabled()) {
        walker.fault(screen, QStringLiteral("window"),
                     QStringLiteral("the toolbar has no 本机参数"));
        return;
    }
    bool typed = false;
    int questions = 0;
    bool closed = false;
    runOpeningModals([&] { open->trigger(); },
                     [&](QDialog* dialog) {
                         // Watches the dialog, so a close during Esc reads as closed without
                         // touching a deleted widget.
                         QPointer<QDialog> d(dialog);
                         activate(dialog);
                         // 手牌开单's 刷新频率, on a tab of its own.
                         auto* edit =
                             dialog->findChild<QLineEdit*>(QStringLiteral("edtSPKDRefreshRate"));
                         if (edit) {
                             // The edit sits on its own tab, which must be brought forward before
                             // the edit can be visible and take typing.
                             framework::showOnTabs(edit);
                             edit->setFocus();
                             if (QAction* change = actionOf(dialog, QStringLiteral("编辑")))
                                 change->trigger();
                             settle();
                         }
                         if (edit && edit->isVisible()) {
                             typeInto(edit, QStringLiteral("7"));
                             settle();
                             typed = edit->text() == QStringLiteral("7");
                         }
                         // With nothing typed there is no unsaved work to ask about, so Esc is not
                         // tried.
                         if (!typed)
                             return;
                         // Answered 否: the dialog goes without saving.
                         const Answering no(false);
                         QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
                         settle();
                         questions = timesAsked(no.said());
                         // closed only shapes the fault text; the fault itself rests on the
                         // question count.
                         closed = !d || !d->isVisible();
                     });
    if (!typed)
        walker.fault(screen, QStringLiteral("window"),
                     QStringLiteral("the walk found no 刷新频率 to type into"));
    else if (questions == 0)
        walker.fault(screen, QStringLiteral("window"),
                     QStringLiteral("a value typed, Esc: %1 without the question \"%2\"")
                         .arg(closed ? QStringLiteral("closed") : QStringLiteral("stays"),
                              kUnsavedQuestion));
}

// Leaves three pages in edit: a pending new row, a typed box and a refused value. It then triggers
// 关闭 twice. After 取消 to the unsaved question the program must stay; after 否 it must end without
// storing the pending row.
void closeProgram(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                  const QString& pending, const QString& typed, const RefusalTrip& refused) {
    const QString screen = QStringLiteral("关闭");
    const QString name = QStringLiteral("toolbar");
    QWidget* first = shell.open(pending);
    DataGrid* grid = first ? addTypedRow(first) : nullptr;
    QWidget* second = shell.open(typed);
    QLineEdit* box = second ? typeIntoBox(second) : nullptr;
    // All three pages must reach their state, or a single fault names the ones that failed and the
    // trial stops.
    const bool third = leaveRefused(walker, boxes, shell, refused);
    if (!grid || !box || !third) {
        walker.fault(screen, name,
                     QStringLiteral("the walk could not leave three pages in edit (%1 %2 %3)")
                         .arg(grid ? QStringLiteral("row") : QStringLiteral("no row"),
                              box ? QStringLiteral("box") : QStringLiteral("no box"),
                              third ? QStringLiteral("refusal") : QStringLiteral("no refusal")));
        return;
    }
    QPointer<DataSet> ds(grid->dataSet());
    const QString table = ds->updateTable();
    const int before = rowsOf(ds);
    QAction* close = shell.main().toolbarAction(QStringLiteral("关闭"));
    const QString what = QStringLiteral("a row pending on %1, a box typed on %2, a refused "
                                        "value on %3, 关闭, 是")
                             .arg(pending, typed, refused.page);
    // 是 to leaving, then 取消 to the pages asked: the program stays.
    QStringList said;
    {
        // std::nullopt answers 取消 to every unsaved question, while the exit question still gets 是.
        const Answering stay(std::nullopt);
        runOpeningModals([&] { close->trigger(); }, [](QDialog*) {});
        settle();
        said = stay.said();
    }
    if (timesAsked(said) == 0)
        walker.fault(
            screen, name,
            what +
                QStringLiteral(": no question \"%1\" (%2)").arg(kUnsavedQuestion, said.join(u'/')));
    // A non-zero ends() after 取消 is a fault, and the 否 round below is then skipped.
    if (shell.ends() > 0)
        walker.fault(screen, name,
                     what + QStringLiteral(", 取消 to what it asked: the program ends"));
    // 是, then 否 to every page: the program ends and stores nothing of them.
    if (shell.ends() == 0) {
        const Answering no(false);
        runOpeningModals([&] { close->trigger(); }, [](QDialog*) {});
        settle();
        if (shell.ends() == 0)
            walker.fault(screen, name,
                         what + QStringLiteral(", 否 to every page: the program stays (%1)")
                                    .arg(no.said().join(u'/')));
    }
    // Counted whether or not the program ended; a 否 round that stored the pending row changes the
    // count.
    const int after = db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    if (after != before)
        walker.fault(screen, name,
                     what + QStringLiteral(", 否 to every page: %1 stored %2 rows")
                                .arg(pending)
                                .arg(after - before));
}

} // namespace vadu::test::walk
