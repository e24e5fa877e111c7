// The walk's mouse on check-box cells: a click ticks the box it falls on, in the current row,
// in another row and in a new row, as Space would; a click on another row's box never passes
// a number the grid refused.

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "StoredValues.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/Field.h"
#include "framework/screens/ShowOnTabs.h"

#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;

namespace {

// The columns of a grid's check boxes that a click may change.
std::vector<int> checkColumns(const DataGrid* grid) {
    // Collects the visible columns bound to a flag field that is neither read-only nor part of the
    // key.
    std::vector<int> columns;
    const DataSet* ds = grid->dataSet();
    for (int column = 0; column < grid->dataModel()->columnCount(); ++column) {
        const int index = grid->dataModel()->fieldIndexOfColumn(column);
        if (index < 0 || grid->isColumnHidden(column))
            continue;
        const framework::Field& field = ds->field(index);
        if (field.isFlag() && !field.isReadOnly() && !isKey(ds, field.name()))
            columns.push_back(column);
    }
    return columns;
}

// Where the clerk clicks to tick a check-box cell: the middle of the box as the style draws
// it.
QPoint checkPoint(const DataGrid* grid, const QModelIndex& cell) {
    // Builds the item option the style would use for this cell, so subElementRect returns the
    // check indicator's rectangle inside the cell.
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = Qt::CheckState(cell.data(Qt::CheckStateRole).toInt());
    const QRect box =
        grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
    // When the style gives no indicator rectangle, the click goes to the cell's centre instead.
    return box.isValid() ? box.center() : option.rect.center();
}

void clickCheck(DataGrid* grid, const QModelIndex& cell) {
    // The cell is scrolled into view first, because the click lands at the cell's viewport
    // coordinates.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, checkPoint(grid, cell));
    settle();
}

int tickOf(const DataGrid* grid, int row, int column) {
    // The cell's CheckStateRole read as an int, in Qt::CheckState's values (0 unchecked, 2
    // checked).
    return grid->dataModel()->index(row, column).data(Qt::CheckStateRole).toInt();
}

// Makes current a row that has another after it, for a trial on the next row: the current
// row, or the one before it where the current row is the last. Returns that row.
int currentRowWithANext(DataSet* ds) {
    // For example, with 5 rows and current row 4 it moves to 3 and returns 3, while current row 2
    // stays. Callers use it only when there are at least two rows.
    if (ds->currentRow() + 1 >= ds->rowCount())
        ds->moveTo(ds->currentRow() - 1);
    return ds->currentRow();
}

bool sameFlag(const std::optional<QVariant>& a, const std::optional<QVariant>& b) {
    // Two reads match only when both exist and their trimmed texts are equal, so a missing read
    // never counts as unchanged.
    return a && b && a->toString().trimmed() == b->toString().trimmed();
}

QString savedOrNot(const QStringList& said) {
    return saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                           : QStringLiteral(" without a word");
}

} // namespace

// Keys the grid as trial|screen|grid name and returns false for a null grid or a key already
// taken. Otherwise it brings the grid's tab forward and reports whether the grid survived and
// still belongs to the window.
bool ScreenWalker::takeGridOnce(QWidget* window, const QPointer<framework::DataGrid>& grid,
                                const QString& screen, const QString& trial) {
    if (!grid)
        return false;
    const QString key = trial + u'|' + screen + u'|' + movedGridName(grid);
    if (clickedGrids_.contains(key))
        return false;
    // The key is recorded before the tab is shown, so a grid that fails the ownership check is not
    // tried again either.
    clickedGrids_.insert(key);
    framework::showOnTabs(grid);
    settle();
    return grid && isOwned(window, grid);
}

// For each editable grid and each changeable check column, tries a click on the current row, on
// another row and on a new row. Once per grid it also tries a click on another row after a refused
// number. After each trial the earlier stored value is written back and the dataset refreshed.
void ScreenWalker::clickCheckCells(QWidget* window, const QString& screen, int depth) {
    QPointer<QWidget> w(window);
    for (const QPointer<DataGrid>& grid : editableGrids(window)) {
        if (!w)
            return;
        if (!takeGridOnce(window, grid, screen, QStringLiteral("check")))
            continue;
        const QString name = movedGridName(grid);
        DataSet* ds = grid->dataSet();
        const auto alive = [&] { return w && grid; };
        const auto cellAt = [&](int row, int column) {
            return grid->dataModel()->index(row, column);
        };
        // Undoes a trial: it cancels the grid's edit, writes the earlier value into storage, and
        // refreshes the dataset if the grid still exists.
        const auto back = [&](const StoredRow& row, const QString& field, const QVariant& was) {
            cancelGrid(window, grid, screen, depth);
            row.write(field, was);
            if (grid)
                ds->refresh();
        };
        // Within each grid, the refused-number trial runs for the first check column whose turn
        // reaches it.
        bool refusalTried = false;
        for (const int column : checkColumns(grid)) {
            if (!alive() || !ds->hasCurrent())
                return;
            const QString field = ds->field(grid->dataModel()->fieldIndexOfColumn(column)).name();
            const QString cellName = name + u' ' + field;

            // The current row: one click ticks its box, Ctrl+S stores it.
            {
                const int row = ds->currentRow();
                const StoredRow stored(ds);
                // Read from storage, not from the grid; with no value read, the trial is skipped.
                const std::optional<QVariant> before = stored.read(field);
                // The row must still be current after opening, otherwise the click would land on a
                // different row than the one read.
                if (before && openGridRow(window, grid, screen, depth) && alive() &&
                    ds->currentRow() == row) {
                    const size_t from = boxes_.shown().size();
                    const int was = tickOf(grid, row, column);
                    step(
                        screen, cellName + QStringLiteral(" click"),
                        [&] { clickCheck(grid, cellAt(row, column)); }, depth);
                    if (!alive())
                        return;
                    const bool ticked = tickOf(grid, row, column) != was;
                    saveByKey(window, screen, cellName, depth);
                    if (!alive())
                        return;
                    const QStringList said = boxesFrom(boxes_, from);
                    // A save that said something other than 保存成功 is a refusal, and a refused save
                    // may rightly keep the old value.
                    const bool refused = !said.isEmpty() && !saidSaved(said);
                    const std::optional<QVariant> after = stored.read(field);
                    if (!ticked)
                        fault(screen, cellName,
                              QStringLiteral("a click on the check box of the current row does "
                                             "not tick it"));
                    else if (!refused && sameFlag(after, before))
                        fault(screen, cellName,
                              QStringLiteral("a click on the check box of the current row, "
                                             "Ctrl+S stored %1 as before%2")
                                  .arg(shown(*after), savedOrNot(said)));
                }
                if (!alive())
                    return;
                back(stored, field, before.value_or(QVariant()));
                if (!alive())
                    return;
            }

            // Another row: a click ticks its box, a second unticks it, a third ticks it again;
            // Ctrl+S stores it ticked.
            if (ds->rowCount() >= 2 && ds->hasCurrent()) {
                // r0 is the current row and r1, the next one, gets the clicks. r1's stored value
                // is read while it is current, then r0 is made current again.
                const int r0 = currentRowWithANext(ds);
                const int r1 = r0 + 1;
                ds->moveTo(r1);
                const StoredRow other(ds);
                const std::optional<QVariant> before = other.read(field);
                ds->moveTo(r0);
                if (before && openGridRow(window, grid, screen, depth) && alive()) {
                    const size_t from = boxes_.shown().size();
                    const int was = tickOf(grid, r1, column);
                    // Three clicks: the first must change the box, the second must return it to
                    // its starting state, and the third changes it again.
                    int clicks = 0;
                    bool ticked = false, unticked = false, leftRefused = false;
                    for (; clicks < 3 && alive(); ++clicks) {
                        step(
                            screen, cellName + QStringLiteral(" click on another row"),
                            [&] { clickCheck(grid, cellAt(r1, column)); }, depth);
                        if (!alive())
                            return;
                        if (clicks == 0) {
                            ticked = tickOf(grid, r1, column) != was;
                            // A box shown after a first click that left the box as it was means
                            // the grid refused to leave r0. No more clicks follow, and this is not
                            // counted as a fault.
                            leftRefused = !boxesFrom(boxes_, from).isEmpty() && !ticked;
                            if (leftRefused)
                                break;
                        }
                        if (clicks == 1)
                            unticked = tickOf(grid, r1, column) == was;
                    }
                    saveByKey(window, screen, cellName, depth);
                    if (!alive())
                        return;
                    const QStringList said = boxesFrom(boxes_, from);
                    const bool refused = !said.isEmpty() && !saidSaved(said);
                    const std::optional<QVariant> after = other.read(field);
                    // A row its page's checks keep (told) rightly keeps the other row's box.
                    QString wrong;
                    // The conditions are tested in order, so only the first failure is reported.
                    if (leftRefused)
                        wrong.clear();
                    else if (!ticked)
                        wrong = QStringLiteral("a click on the check box of another row does not "
                                               "tick it");
                    else if (!unticked)
                        wrong = QStringLiteral("a box just ticked in another row is not unticked "
                                               "by a second click");
                    else if (!refused && sameFlag(after, before))
                        wrong = QStringLiteral("three clicks on the check box of another row, "
                                               "Ctrl+S stored %1 as before%2")
                                    .arg(shown(*after), savedOrNot(said));
                    if (!wrong.isEmpty())
                        fault(screen, cellName, wrong);
                }
                if (!alive())
                    return;
                back(other, field, before.value_or(QVariant()));
                if (!alive())
                    return;
            }

            // A new row: a click ticks its box.
            if (actionOf(window, QStringLiteral("新增")) &&
                pressOnGrid(window, grid, QStringLiteral("新增"), screen, depth) && alive() &&
                ds->state() == framework::DataSetState::Insert) {
                const int row = ds->currentRow();
                const int was = tickOf(grid, row, column);
                step(
                    screen, cellName + QStringLiteral(" click on the new row"),
                    [&] { clickCheck(grid, cellAt(row, column)); }, depth);
                if (!alive())
                    return;
                if (tickOf(grid, row, column) == was)
                    fault(screen, cellName,
                          QStringLiteral("新增, a click on the new row's check box does not "
                                         "tick it"));
            }
            if (!alive())
                return;
            // Runs whether or not a new row was added, taking the grid out of edit before the
            // refusal trial.
            cancelGrid(window, grid, screen, depth);

            // "2o" refused in a number cell, then a click on another row's check box: the
            // refusal stands, the row stays, nothing ticks and nothing is saved.
            if (refusalTried || !alive() || ds->rowCount() < 2 || !ds->hasCurrent())
                continue;
            // Set before the setup that may fail, so a grid whose setup fails is not tried again
            // with a later column.
            refusalTried = true;
            const int r0 = currentRowWithANext(ds);
            const int r1 = r0 + 1;
            ds->moveTo(r1);
            const StoredRow other(ds);
            const std::optional<QVariant> otherBefore = other.read(field);
            ds->moveTo(r0);
            const StoredRow here(ds);
            if (!otherBefore || !openGridRow(window, grid, screen, depth) || !alive()) {
                cancelGrid(window, grid, screen, depth);
                continue;
            }
            // plainCell gives a typable cell of r0 with its column, field and earlier value; only
            // a numeric field is used.
            const TypedCell number = plainCell(grid, here, r0);
            if (number.column < 0 || !ds->findField(number.field)->isNumeric()) {
                cancelGrid(window, grid, screen, depth);
                continue;
            }
            const size_t from = boxes_.shown().size();
            step(
                screen, name + u' ' + number.field,
                [&] { typeIntoCell(grid, cellAt(r0, number.column), QStringLiteral("2o")); },
                depth);
            if (!alive())
                return;
            if (boxesFrom(boxes_, from).isEmpty()) {
                // Not refused: the typing trials tell that.
                back(here, number.field, number.before);
                continue;
            }
            const int was = tickOf(grid, r1, column);
            step(
                screen, cellName + QStringLiteral(" click on another row"),
                [&] { clickCheck(grid, cellAt(r1, column)); }, depth);
            if (!alive())
                return;
            // With the refusal standing, the click must neither move off r0 nor tick r1's box. The
            // save must not report 保存成功, and r1's stored flag must not change.
            const bool moved = ds->currentRow() != r0;
            const bool ticked = tickOf(grid, r1, column) != was;
            const size_t saveFrom = boxes_.shown().size();
            saveByKey(window, screen, cellName, depth);
            if (!alive())
                return;
            const bool saved = saidSaved(boxesFrom(boxes_, saveFrom));
            const std::optional<QVariant> after = other.read(field);
            QStringList wrong;
            if (moved)
                wrong << QStringLiteral("the row moved");
            if (ticked)
                wrong << QStringLiteral("the box ticked");
            if (saved)
                wrong << QStringLiteral("the save said \"保存成功\"");
            // A read that fails is not counted as a change.
            if (after && !sameFlag(after, otherBefore))
                wrong << QStringLiteral("%1 stored %2").arg(field, shown(*after));
            if (!wrong.isEmpty())
                fault(screen, name + u' ' + number.field,
                      QStringLiteral("\"2o\" refused, a click on another row's check box %1: %2")
                          .arg(field, wrong.join(QStringLiteral(", "))));
            // Restores both rows: the typed cell's earlier value on r0 and the flag on r1.
            cancelGrid(window, grid, screen, depth);
            here.write(number.field, number.before);
            other.write(field, *otherBefore);
            if (grid)
                ds->refresh();
        }
    }
}

} // namespace vadu::test::walk
