#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QDialog;
class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::framework {
class DataGrid;
}

namespace vadu::test::walk {

// A fault the walk found: on which screen, at which widget, what.
struct Fault {
    QString screen;
    QString widget;
    QString what;
};

// Walks screens as an operator would try each of them: it looks at what a screen shows,
// opens every "…" list, adds, edits and saves a row and types into its boxes after the save,
// and walks every dialog that these open the same way (each kind of dialog once). What it
// finds is collected, not asserted, so that one walk reports every fault of every screen.
//
// Checks on each screen:
// - a "…" button opens its list (a modal window) without an error box;
// - money in grid cells, footers and bound boxes shows two decimals;
// - a box that is read-only while its row could be changed stays read-only after 新增, 编辑
//   and 保存; a box of a read-only field is never editable;
// - a text box typed into right after 保存 holds every key typed;
// - a value of its kind typed into each box of a saved row (a date typed whole,
//   an amount with cents, a text) and saved with Ctrl+S is what the row's column holds and what
//   the reopened row shows, or the save says why not; an impossible date never saves; a date
//   the save stored as typed is stored the same when dropped onto its box while another box
//   has the focus; the same
//   for each cell of the current row of a grid that alone changes its rows, and a number the
//   cell refuses is told once; a read-only box that takes the focus does not drop what is typed
//   into it (it may open its picker);
// - each check-box cell of an in-place grid ticks by a click of the mouse in the current row,
//   in another row (and unticks by a second click) and in a new row, and is stored so; a
//   number refused in a cell is not passed by a click on another row's check box;
// - the wheel over an open drop-down or date editor of a cell changes nothing;
// - 新增 pressed again with a new row typed adds a second row (or says why not), and one save
//   stores both.
// An error box or an error thrown out of any of these is a fault too (for a save, only the
// error thrown).
class ScreenWalker {
public:
    explicit ScreenWalker(ScriptedMessages& boxes);

    // Walks a window that is shown (a page, or a dialog shown without a loop of its own).
    void walk(QWidget* window, const QString& screen);
    // Runs `open`, which shows a modal dialog and returns when it is closed, and walks that
    // dialog; a fault when none opens.
    void walkModal(const std::function<void()>& open, const QString& screen);

    // Records a fault found outside the walk's own checks (each fault once).
    void fault(const QString& screen, const QString& widget, const QString& what);
    const std::vector<Fault>& faults() const { return faults_; }
    // Every fault on a line of its own: "screen | widget | what".
    QString report() const;

private:
    struct StepResult {
        int opened = 0;      // modal windows that opened
        int boxes = 0;       // message boxes shown
        bool failed = false; // an error box or an exception
    };

    void walkAt(QWidget* window, const QString& screen, int depth);
    // Runs one operator action on a screen, walking the dialogs it opens. An error box counts
    // as a finding, except when errorBoxesAllowed is set for a save: the walk's invented rows
    // may rightly be refused by it. An error thrown out of the action always counts.
    StepResult step(const QString& screen, const QString& widget, const std::function<void()>& op,
                    int depth, bool errorBoxesAllowed = false);
    void clickPickers(QWidget* window, const QString& screen, int depth, QSet<QWidget*>& tried);
    void typeAfterSave(QWidget* window, const QString& screen, int depth);
    void checkMoney(QWidget* window, const QString& screen, const QString& when);
    // Types a value of its kind into every box of a saved row, one box at a time, saves it
    // with Ctrl+S and compares what the database holds and the reopened row shows; a date box
    // also gets an impossible date, which must stop the save, and the date it stored dropped
    // onto it emptied while another box has the focus, which must be stored the same. The row
    // is put back after each.
    void typeAndSave(QWidget* window, const QString& screen, int depth);
    // Types into every box that is read-only while its row is being changed but takes the
    // focus: the keys must reach a picker, never be dropped without a word.
    void typeIntoReadOnly(QWidget* window, const QString& screen, int depth);
    // Types into every cell of the current row of a grid that is the only way to change its
    // rows, saves with Ctrl+S and compares what the database holds; a number the cell refuses
    // is told once.
    void typeIntoGrids(QWidget* window, const QString& screen, int depth);
    // Works every in-place grid through the moves that can lose what was typed: 新增 and
    // the first key, Enter in an open editor, two rows under one save (and no typing at rest
    // after it), a reload by tree, tab or master row while a row is pending, a Tab through a
    // saved row, a date cell's impossible date and Down, an emptied number, a click and keys
    // at once. Each grid once per screen.
    void walkGridMoves(QWidget* window, const QString& screen, int depth);
    // In a dialog that changes a saved row: types a value of its kind into every box, presses
    // 确定 (or 保存) and compares what the database holds, unless a message said why not. The
    // row is put back afterwards.
    void typeAndConfirm(QWidget* window, const QString& screen, int depth);
    // Makes a box of a saved row take typing as the operator does: by 编辑 with the focus on
    // it, where the screen asks for that. False when the box stays read-only.
    bool openToChange(QWidget* window, QWidget* box, const QString& screen, int depth);
    // Presses Ctrl+S where the focus is, walking what opens.
    void saveByKey(QWidget* window, const QString& screen, const QString& widget, int depth);

    // Clicks every check-box cell of every in-place grid with the mouse: in the current row,
    // in another row (ticked, unticked, ticked again) and in a new row, each saved by Ctrl+S
    // and read back; and "2o" refused in a number cell, then a click on another row's check
    // box: the refusal stands, the row stays, nothing ticks, nothing saves.
    // Whether `grid` of `window` is still to be tried by `trial` (check, wheel, add): it is
    // marked tried, shown on its tabs and still there afterwards.
    bool takeGridOnce(QWidget* window, const QPointer<framework::DataGrid>& grid,
                      const QString& screen, const QString& trial);
    void clickCheckCells(QWidget* window, const QString& screen, int depth);
    // Turns the wheel over every editor a cell opens that has values to step through (a
    // drop-down, a date): nothing the clerk did not type changes, in the row or the table.
    void wheelOverEditors(QWidget* window, const QString& screen, int depth);
    // 新增, a row typed, 新增 again, a second row typed, one Ctrl+S: both rows are stored, or
    // a message says why not.
    void addTwice(QWidget* window, const QString& screen, int depth);
    // In a grid of one row: Tab at its last cell and Shift+Tab at its first stay there.
    void tabAtRowEnds(QWidget* window, const QString& screen, int depth);
    // A toolbar action of `window` pressed with the focus on `grid`, walking what it opens;
    // false when the window shows no such action.
    bool pressOnGrid(QWidget* window, framework::DataGrid* grid, const QString& text,
                     const QString& screen, int depth);
    // Ends what the walk left open on `grid`, as 取消 does.
    void cancelGrid(QWidget* window, framework::DataGrid* grid, const QString& screen, int depth);
    // Opens the current row of `grid` for typing as its page asks: by 编辑 where it has one.
    bool openGridRow(QWidget* window, framework::DataGrid* grid, const QString& screen, int depth);

    ScriptedMessages& boxes_;
    std::vector<Fault> faults_;
    QSet<QString> seen_;          // faults already reported, "screen|widget|what"
    QSet<QString> walkedDialogs_; // class names of the dialogs walked from screens
    QSet<QString> triedReadOnly_; // read-only boxes typed into, "screen|box"
    QSet<QString> walkedGrids_;   // grids worked through their moves, "screen|grid"
    QSet<QString> clickedGrids_;  // grids whose check boxes, editors and 新增 were tried
};

} // namespace vadu::test::walk
