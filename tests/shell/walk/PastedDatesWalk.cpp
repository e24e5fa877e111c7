/*
 * Pastes date texts into a screen's date boxes and into the date cells of its editable grids as an
 * operator does, with Ctrl+A, Ctrl+V and Tab, and reports to the walker each paste that reads the
 * wrong date, speaks over a good one, or takes a bad one without the refusal. formsFor chooses the
 * cases by the box's display format; walkBoxes runs them on plain boxes and then again through
 * dropOntoEmptied and takeTypedInput, and walkCells opens each date cell with 编辑 and F2. After
 * each case the box gets its first date back or the row is cancelled by putBack, so every case
 * starts from the same state.
 */
#include "PastedDatesWalk.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/Field.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/routines/TypedDate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;
using framework::EntryDateEdit;

namespace {

// What is pasted, and the date it must be read as (invalid: refused and kept). A birthday
// bound is compared by its month and day.
struct PastedForm {
    // Pasted exactly as written, spaces included, so the leading and trailing spaces test the
    // box's own trimming.
    QString text;
    // An invalid QDate marks a form that must be refused: the box reads no date, still shows the
    // text, and the refusal message for that text is among the messages shown.
    QDate taken;
};

// Returns the cases for a display format; any format but these three gets the empty list, which
// takesPaste uses to skip the box. The lists are static, so the returned reference stays valid
// after the call.
const std::vector<PastedForm>& formsFor(const QString& format) {
    // Compact and unpadded forms must read as the same day; the rest must be refused, such as
    // 2023-02-29, since 2023 has no 29 February, and 20260230, a 30 February.
    static const std::vector<PastedForm> dates = {
        {QStringLiteral("2023-02-08"), QDate(2023, 2, 8)},
        {QStringLiteral(" 2023-02-08 "), QDate(2023, 2, 8)},
        {QStringLiteral("2023-2-8"), QDate(2023, 2, 8)},
        {QStringLiteral("20230208"), QDate(2023, 2, 8)},
        {QStringLiteral("2023-02"), QDate()},
        {QStringLiteral("2023-02-"), QDate()},
        {QStringLiteral("2023-02-29"), QDate()},
        {QStringLiteral("20260230"), QDate()},
        {QStringLiteral("2023-02-08x"), QDate()},
        {QStringLiteral("12023-02-08"), QDate()},
        {QStringLiteral("+2023-2-8"), QDate()},
    };
    // A month box reads a pasted month as its first day, so "202302" must read 2023-02-01; a full
    // date and month 13 are refused.
    static const std::vector<PastedForm> months = {
        {QStringLiteral("2023-02"), QDate(2023, 2, 1)},
        {QStringLiteral(" 2023-02 "), QDate(2023, 2, 1)},
        {QStringLiteral("202302"), QDate(2023, 2, 1)},
        {QStringLiteral("2023-13"), QDate()},
        {QStringLiteral("2023-02-08"), QDate()},
    };
    // Listed in the leap year 2024 so that 02-29 is a real day; sameDay compares only month and
    // day, so the year the box fills in does not matter.
    static const std::vector<PastedForm> birthdays = {
        {QStringLiteral("02-29"), QDate(2024, 2, 29)},
        {QStringLiteral("0229"), QDate(2024, 2, 29)},
        {QStringLiteral("12-31"), QDate(2024, 12, 31)},
        {QStringLiteral("02-30"), QDate()},
        {QStringLiteral("2023-02-08"), QDate()},
    };
    static const std::vector<PastedForm> none;
    if (format == QStringLiteral("yyyy-MM-dd"))
        return dates;
    if (format == QStringLiteral("yyyy-MM"))
        return months;
    if (format == QStringLiteral("MM-dd"))
        return birthdays;
    return none;
}

// A missing date never matches. For MM-dd only month and day count: a box reading 2023-12-31
// matches the listed 2024-12-31.
bool sameDay(const std::optional<QDate>& read, const QDate& taken, const QString& format) {
    if (!read)
        return false;
    if (format == QStringLiteral("MM-dd"))
        return read->month() == taken.month() && read->day() == taken.day();
    return *read == taken;
}

QString dayText(const std::optional<QDate>& read) {
    return read ? read->toString(Qt::ISODate) : QStringLiteral("no date");
}

// Collects the texts of the message boxes shown from index `from` on, so each case sees only what
// its own paste caused.
QStringList saidSince(const ScriptedMessages& boxes, size_t from) {
    QStringList said;
    for (size_t i = from; i < boxes.shown().size(); ++i)
        said << boxes.shown()[i].text;
    return said;
}

// Pastes `text` over the whole text of the focused box and leaves it by Tab.
void pasteOver(QWidget* box, const QString& text) {
    // The text goes through the clipboard so the box's paste handling reads it, not typed
    // keystrokes.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

// A page's date box that takes typing (a grid's cell editor is walked with its cell).
bool takesPaste(const EntryDateEdit* box, const QWidget* window) {
    // A box inside any item view below the window is a cell editor and is left to walkCells.
    for (const QWidget* w = box->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return false;
    // Hidden, disabled or read-only boxes, boxes of another window and formats with no cases are
    // skipped.
    return box->window() == window && box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
           !formsFor(box->displayFormat()).empty();
}

void walkBoxes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
               const QString& screen) {
    const QList<EntryDateEdit*> found = window->findChildren<EntryDateEdit*>();
    // Guarded pointers: a paste or a refusal may close the screen and free its boxes, after which
    // the walk returns.
    for (const QPointer<EntryDateEdit> box : found) {
        if (!box || !takesPaste(box, window))
            continue;
        const QString name =
            box->objectName().isEmpty() ? QStringLiteral("date box") : box->objectName();
        const QString format = box->displayFormat();
        // The date held before the walk, restored after each case; a box that held no date is set
        // to its minimum date instead.
        const QDate before = box->enteredDate().value_or(QDate());
        for (const PastedForm& form : formsFor(format)) {
            // Rechecked for each case, since an earlier case may have hidden or disabled the box.
            if (!box || !takesPaste(box, window))
                return;
            const size_t from = boxes.shown().size();
            // Focus given as Tab gives it, with its events handled, before Ctrl+A selects the
            // box's text.
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            pasteOver(box, form.text);
            if (!box)
                return;
            const QStringList said = saidSince(boxes, from);
            const std::optional<QDate> read = box->enteredDate();
            // A good form passes only with no message and the listed day; a bad one passes only if
            // the box reads no date, shows the pasted text unchanged and its refusal was said.
            if (form.taken.isValid()) {
                if (!said.isEmpty() || !sameDay(read, form.taken, format))
                    walker.fault(screen, name,
                                 QStringLiteral("\"%1\" pasted and Tab: the box reads %2%3")
                                     .arg(form.text, dayText(read),
                                          said.isEmpty()
                                              ? QString()
                                              : QStringLiteral(", said ") + said.join(u'/')));
            } else if (read || box->text() != form.text ||
                       !said.contains(framework::refusedDateText(form.text))) {
                walker.fault(screen, name,
                             QStringLiteral("\"%1\" pasted and Tab: the box shows \"%2\" and "
                                            "reads %3%4")
                                 .arg(form.text, box->text(), dayText(read),
                                      said.isEmpty()
                                          ? QStringLiteral(" without a refusal")
                                          : QStringLiteral(", said ") + said.join(u'/')));
            }
            box->setDate(before.isValid() ? before : box->minimumDate());
            QApplication::processEvents();
        }
        // Each form dropped onto the emptied box while another box has the focus, then the
        // step every save passes: a whole date is the date the box holds (and tells its
        // field), anything else is refused and kept as dropped. A box that cannot be empty
        // cannot be dropped a whole text onto.
        if (!box || format != QStringLiteral("yyyy-MM-dd") || box->specialValueText().isEmpty())
            continue;
        for (const PastedForm& form : formsFor(format)) {
            if (!box || !takesPaste(box, window))
                return;
            dropOntoEmptied(box, form.text);
            if (!box)
                return;
            // Records dateChanged during the save's step; the last signal's date is what the box
            // told its field, and no signal means no date was held.
            QSignalSpy told(box.data(), &EntryDateEdit::dateChanged);
            const size_t from = boxes.shown().size();
            // Runs the step a save runs on the window; its result says whether the typed input was
            // taken.
            const bool taken = framework::takeTypedInput(window);
            if (!box)
                return;
            const QStringList said = saidSince(boxes, from);
            const QDate held = told.isEmpty() ? QDate() : told.last().at(0).toDate();
            if (form.taken.isValid()) {
                // A good form needs the step to succeed, no message and the told date equal to the
                // listed one, so " 2023-02-08 " must tell 2023-02-08.
                if (!taken || !said.isEmpty() || held != form.taken)
                    walker.fault(screen, name,
                                 QStringLiteral("\"%1\" dropped with the focus on another box, "
                                                "then a save's step: the box holds %2%3")
                                     .arg(form.text,
                                          held.isValid() ? held.toString(Qt::ISODate)
                                                         : QStringLiteral("no date read"),
                                          said.isEmpty()
                                              ? QString()
                                              : QStringLiteral(", said ") + said.join(u'/')));
            } else if (taken || box->enteredDate() || box->text() != form.text ||
                       !said.contains(framework::refusedDateText(form.text))) {
                walker.fault(screen, name,
                             QStringLiteral("\"%1\" dropped with the focus on another box, then "
                                            "a save's step: the box shows \"%2\" and reads "
                                            "%3%4")
                                 .arg(form.text, box->text(), dayText(box->enteredDate()),
                                      said.isEmpty()
                                          ? QStringLiteral(" without a refusal")
                                          : QStringLiteral(", said ") + said.join(u'/')));
            }
            box->setDate(before.isValid() ? before : box->minimumDate());
            QApplication::processEvents();
        }
    }
}

// The date column of a grid's current row that takes typing, with its field.
struct DateCell {
    // Stays -1 until set; dateCells fills it only for visible columns backed by a field.
    int column = -1;
    QString field;
};

// Lists, in column order, the visible columns whose field is writable and temporal by isTemporal;
// a column with no field (index below 0) is skipped.
std::vector<DateCell> dateCells(const DataGrid* grid) {
    std::vector<DateCell> cells;
    const DataSet* ds = grid->dataSet();
    for (int column = 0; column < grid->dataModel()->columnCount(); ++column) {
        const int index = grid->dataModel()->fieldIndexOfColumn(column);
        if (index < 0 || grid->isColumnHidden(column))
            continue;
        const framework::Field& field = ds->field(index);
        if (!field.isReadOnly() && isTemporal(ds, field.name()))
            cells.push_back({column, field.name()});
    }
    return cells;
}

// Cancels what the walk left in the row: the open editor, then the page's 取消.
void putBack(QWidget* window, DataGrid* grid) {
    // Open editors are discarded first, so no cell is left open when the row is cancelled.
    framework::discardOpenEditors(window);
    if (!grid)
        return;
    DataSet* ds = grid->dataSet();
    // The page's 取消 is tried first, as the operator would; the data set is cancelled directly only
    // if the row is still being edited after it.
    if (ds->isEditing()) {
        if (QAction* cancel = actionOf(window, QStringLiteral("取消")))
            cancel->trigger();
        settle();
    }
    if (grid && grid->dataSet()->isEditing())
        grid->dataSet()->cancel();
}

void walkCells(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
               const QString& screen) {
    // Each date cell of a grid with a current row runs every yyyy-MM-dd form, whatever the cell
    // shows.
    for (const QPointer<DataGrid>& grid : editableGrids(window)) {
        if (!grid || !grid->isVisible() || !grid->dataSet()->hasCurrent())
            continue;
        const QString name = movedGridName(grid);
        for (const DateCell& cell : dateCells(grid)) {
            for (const PastedForm& form : formsFor(QStringLiteral("yyyy-MM-dd"))) {
                if (!grid)
                    return;
                DataSet* ds = grid->dataSet();
                if (!ds->hasCurrent())
                    break;
                // Each case starts by putting the row into editing with the page's 编辑, since
                // putBack cancelled the row after the previous case.
                if (QAction* edit = actionOf(window, QStringLiteral("编辑")))
                    edit->trigger();
                settle();
                const int row = ds->currentRow();
                // A cell that cannot be opened on this row skips the remaining forms of that cell,
                // after the row is put back.
                if (!grid || !cellOpen(grid, row, cell.column)) {
                    putBack(window, grid);
                    break;
                }
                // The stored value before the paste; a refused form must leave the row holding
                // exactly this.
                const QVariant before = ds->value(cell.field);
                grid->setFocus();
                grid->setCurrentIndex(grid->dataModel()->index(row, cell.column));
                QTest::keyClick(grid, Qt::Key_F2);
                // F2 must leave the focus in a date box; if not, the fault is reported and the
                // cell's remaining forms are skipped.
                auto* editor = qobject_cast<EntryDateEdit*>(QApplication::focusWidget());
                if (!editor) {
                    walker.fault(screen, name + u' ' + cell.field,
                                 QStringLiteral("F2 opens no date box in the date cell"));
                    putBack(window, grid);
                    break;
                }
                const size_t from = boxes.shown().size();
                pasteOver(editor, form.text);
                if (!grid)
                    return;
                const QStringList said = saidSince(boxes, from);
                const QVariant now = ds->value(cell.field);
                // A value stored as text is read by its first ten characters, so "2023-02-08
                // 00:00:00" compares as 2023-02-08.
                const QDate stored = now.toDate().isValid()
                                         ? now.toDate()
                                         : QDate::fromString(now.toString().left(10), Qt::ISODate);
                const QString where = name + u' ' + cell.field;
                if (form.taken.isValid()) {
                    if (!said.isEmpty() || stored != form.taken)
                        walker.fault(screen, where,
                                     QStringLiteral("\"%1\" pasted into the cell and Tab: the "
                                                    "row holds %2%3")
                                         .arg(form.text, now.toString(),
                                              said.isEmpty()
                                                  ? QString()
                                                  : QStringLiteral(", said ") + said.join(u'/')));
                } else {
                    // After a refusal the focused date box is expected to show exactly the pasted
                    // text.
                    auto* kept = qobject_cast<EntryDateEdit*>(QApplication::focusWidget());
                    const QString shown = kept ? kept->text() : QString();
                    if (now != before || shown != form.text ||
                        !said.contains(framework::refusedDateText(form.text)))
                        walker.fault(
                            screen, where,
                            QStringLiteral("\"%1\" pasted into the cell and Tab: the cell shows "
                                           "\"%2\", the row holds %3%4")
                                .arg(form.text, shown, now.toString(),
                                     said.isEmpty() ? QStringLiteral(" without a refusal")
                                                    : QStringLiteral(", said ") + said.join(u'/')));
                }
                // Every case ends with the row cancelled, so a date taken by a case is never
                // saved.
                putBack(window, grid);
            }
        }
    }
}

} // namespace

// Plain date boxes are walked first, then the date cells of the grids.
void walkPastedDates(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                     const QString& screen) {
    walkBoxes(walker, boxes, window, screen);
    walkCells(walker, boxes, window, screen);
}

} // namespace vadu::test::walk
