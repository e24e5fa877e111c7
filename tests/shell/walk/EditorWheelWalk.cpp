// The walk's wheel over open cell editors: a wheel scrolls, it never changes a value the clerk
// did not type. Every editor that has values to step through (a drop-down, a date) is opened
// by F2, the wheel turned over it, Enter and Ctrl+S pressed, and the cell and its column read.

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "StoredValues.h"
#include "WalkTyping.h"
#include "framework/pickers/EntryDateEdit.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/Field.h"
#include "framework/screens/ShowOnTabs.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>
#include <QtTest>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;

namespace {

// The editor with values to step through that holds the focus: a drop-down or a date box.
QWidget* steppedEditor() {
    // Climbs from the focused widget through its parents, because the focus may sit in a child of
    // the editor, such as a combo box's line edit, rather than in the editor itself.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<framework::EntryDateEdit*>(w))
            return w;
        // Stops at the top-level widget, so an editor in an enclosing window is never picked.
        if (w->isWindow())
            break;
    }
    // Null when the cell's editor is neither kind, such as a plain text editor; the caller then
    // undoes the edit and moves on.
    return nullptr;
}

QString editorText(const QWidget* editor) {
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    // Anything that is not a combo box is cast to EntryDateEdit without a check; steppedEditor
    // only ever returns one of the two kinds.
    return qobject_cast<const framework::EntryDateEdit*>(editor)->text();
}

// One notch of the wheel, down, over the middle of `widget`.
void turnWheel(QWidget* widget) {
    // The centre in the widget's own coordinates; the event also carries that point mapped to
    // global coordinates.
    const QPointF at = QRectF(widget->rect()).center();
    // An angle delta of -120 is one standard notch downward, with no pixel delta, no button, no
    // modifier and no inversion.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered at once rather than queued, then settle lets whatever the wheel set off run.
    QApplication::sendEvent(widget, &wheel);
    settle();
}

} // namespace

void ScreenWalker::wheelOverEditors(QWidget* window, const QString& screen, int depth) {
    // Tracks whether the window survives; any step below may close it.
    QPointer<QWidget> w(window);
    for (const QPointer<DataGrid>& grid : editableGrids(window)) {
        if (!w)
            return;
        // Grids that takeGridOnce declines are skipped, and so are grids with no current row,
        // since they have nothing to open.
        if (!takeGridOnce(window, grid, screen, QStringLiteral("wheel")) ||
            !grid->dataSet()->hasCurrent())
            continue;
        const QString name = movedGridName(grid);
        DataSet* ds = grid->dataSet();
        const int columns = grid->dataModel()->columnCount();
        // Ends early once the window or grid is gone or the dataset loses its current row.
        for (int column = 0; column < columns && w && grid && ds->hasCurrent(); ++column) {
            const int index = grid->dataModel()->fieldIndexOfColumn(column);
            // Columns with no field behind them, and columns hidden from the clerk, are skipped.
            if (index < 0 || grid->isColumnHidden(column))
                continue;
            const framework::Field& field = ds->field(index);
            // Only fields a clerk could change are tried; read-only, flag and key fields are left
            // alone.
            if (field.isReadOnly() || field.isFlag() || isKey(ds, field.name()))
                continue;
            // The current row as stored, read before and after the save to see what the save
            // wrote.
            const StoredRow stored(ds);
            const std::optional<QVariant> before = stored.read(field.name());
            // A field that cannot be read from storage, or a row that will not open, leaves
            // nothing to compare.
            if (!before || !openGridRow(window, grid, screen, depth) || !w || !grid)
                continue;
            const int row = ds->currentRow();
            // If the cell does not open for typing in the opened row, the edit is undone and the
            // next column is tried.
            if (!cellOpen(grid, row, column)) {
                cancelGrid(window, grid, screen, depth);
                continue;
            }
            const QString cellName = name + u' ' + field.name();
            const QModelIndex cell = grid->dataModel()->index(row, column);
            // The model's value before the wheel, compared with the cell's value after Enter.
            const QVariant held = cell.data(framework::DataSetModel::ValueRole);
            grid->setFocus();
            grid->setCurrentIndex(cell);
            settle();
            QWidget* focus = QApplication::focusWidget();
            // F2 goes to whatever took the focus after setCurrentIndex, or to the grid if nothing
            // did.
            QTest::keyClick(focus ? focus : grid.data(), Qt::Key_F2);
            settle();
            QPointer<QWidget> editor(steppedEditor());
            if (!editor || !grid) {
                cancelGrid(window, grid, screen, depth);
                continue;
            }
            const QString kind = qobject_cast<QComboBox*>(editor.data())
                                     ? QStringLiteral("drop-down")
                                     : QStringLiteral("date editor");
            // Editor text before the wheel, compared with the text after it to catch a change on
            // screen.
            const QString shownBefore = editorText(editor);
            // Message count before the wheel; what Enter and Ctrl+S say is read from this index
            // on.
            const size_t from = boxes_.shown().size();
            step(
                screen, cellName + QStringLiteral(" wheel"), [&] { turnWheel(editor); }, depth);
            // If the wheel deleted the editor, its text is taken as unchanged.
            const QString shownAfter = editor ? editorText(editor) : shownBefore;
            if (QWidget* f = QApplication::focusWidget(); f && w && grid)
                QTest::keyClick(f, Qt::Key_Return);
            settle();
            if (!w || !grid)
                return;
            // The cell's model value after Enter and before the save.
            const QVariant rowHolds =
                grid->dataModel()->index(row, column).data(framework::DataSetModel::ValueRole);
            saveByKey(window, screen, cellName, depth);
            if (!w || !grid)
                return;
            const QStringList said = boxesFrom(boxes_, from);
            const std::optional<QVariant> after = stored.read(field.name());
            // A changed stored value is checked first. For example, before "A" and after "B" with
            // 保存成功 reports that the wheel was stored. Only when storage is unchanged are the
            // editor's text and the model value compared.
            if (after && shown(*after).trimmed() != shown(*before).trimmed())
                fault(screen, cellName,
                      QStringLiteral("the wheel over the open %1, Enter, Ctrl+S stored %2 over "
                                     "%3%4")
                          .arg(kind, shown(*after), shown(*before),
                               saidSaved(said) ? QStringLiteral(" with \"保存成功\"") : QString()));
            else if (shownAfter != shownBefore || shown(rowHolds) != shown(held))
                fault(screen, cellName,
                      QStringLiteral("the wheel over the open %1 changed \"%2\" to \"%3\"")
                          .arg(kind, shownBefore, shownAfter));
            // Every column ends the same way: the edit is cancelled, the original value is written
            // straight to storage, and the dataset is reloaded, so the next column starts from the
            // original data.
            cancelGrid(window, grid, screen, depth);
            stored.write(field.name(), *before);
            if (grid)
                ds->refresh();
        }
    }
}

} // namespace vadu::test::walk
