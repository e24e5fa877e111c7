// The walk's 新增 pressed twice in one session: the first new row, typed, is posted (or
// refused with a word) and a second one added; one Ctrl+S stores both.

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "StoredValues.h"
#include "WalkTyping.h"

#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/screens/ShowOnTabs.h"

#include <QPointer>
#include <QSet>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;

namespace {

// The keys of every row a dataset shows, one text a row.
QSet<QString> rowKeys(DataSet* ds) {
    // Joins each row's trimmed key fields with '|' into one text, visiting every row. It then
    // moves back to the row that was current, so the grid's position is unchanged.
    QSet<QString> keys;
    const int was = ds->currentRow();
    for (int row = 0; row < ds->rowCount(); ++row) {
        ds->moveTo(row);
        QStringList key;
        for (const QString& k : ds->keyFields())
            key << ds->value(k).toString().trimmed();
        keys.insert(key.join(u'|'));
    }
    // When no row was current (-1), or the saved row is past the end, the dataset stays on the
    // last row visited.
    if (was >= 0 && was < ds->rowCount())
        ds->moveTo(was);
    return keys;
}

int storedRows(const QString& table) {
    // Counts the stored rows in the table directly, so it sees what Ctrl+S actually wrote.
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// What to type into a new row's first cell: a code a seeded row does not hold.
QString newCode(const DataSet* ds, int column, const DataGrid* grid, int n) {
    // A date or time column gets kDay for the first new row and kOtherDay for the second. Any
    // other column gets 9 followed by n, for example 91 and 92, so the two new rows differ.
    const int index = grid->dataModel()->fieldIndexOfColumn(column);
    if (index >= 0 && isTemporal(ds, ds->field(index).name()))
        return n == 1 ? kDay : kOtherDay;
    return QStringLiteral("9%1").arg(n);
}

} // namespace

void ScreenWalker::addTwice(QWidget* window, const QString& screen, int depth) {
    QPointer<QWidget> w(window);
    // takeGridOnce lets each grid be tried once per screen for this trial. A window deleted by a
    // step ends the walk of this window.
    for (const QPointer<DataGrid>& grid : editableGrids(window)) {
        if (!w)
            return;
        if (!actionOf(window, QStringLiteral("新增")) ||
            !takeGridOnce(window, grid, screen, QStringLiteral("add")))
            continue;
        const QString name = movedGridName(grid);
        DataSet* ds = grid->dataSet();
        const QString table = ds->updateTable();
        const QSet<QString> before = rowKeys(ds);
        const int storedBefore = storedRows(table);
        // QPointers go null when their widgets are deleted, so this check follows every step that
        // may close the window or the grid.
        const auto alive = [&] { return w && grid; };
        const auto typeNew = [&](int n) {
            const int column = firstTypable(grid, ds->currentRow());
            if (column < 0)
                return false;
            const QString typed = newCode(ds, column, grid, n);
            step(
                screen, name + QStringLiteral(" new row"),
                [&] {
                    typeIntoCell(grid, grid->dataModel()->index(ds->currentRow(), column), typed);
                },
                depth);
            return alive();
        };
        // The first 新增 must leave the dataset in Insert with a typable cell; otherwise the row is
        // cancelled and the grid is skipped.
        if (!pressOnGrid(window, grid, QStringLiteral("新增"), screen, depth) || !alive() ||
            ds->state() != framework::DataSetState::Insert || !typeNew(1)) {
            if (alive())
                cancelGrid(window, grid, screen, depth);
            continue;
        }
        // The row count with the first new row in place, so the second 新增 can be recognised as
        // adding exactly one more.
        const int rowsWithOne = ds->rowCount();
        const size_t from = boxes_.shown().size();
        pressOnGrid(window, grid, QStringLiteral("新增"), screen, depth);
        if (!alive())
            return;
        // The boxes shown since the second 新增. A refusal that says something is accepted, but no
        // second row and silence together is a fault.
        const QStringList said = boxesFrom(boxes_, from);
        const bool second =
            ds->rowCount() == rowsWithOne + 1 && ds->state() == framework::DataSetState::Insert;
        if (!second && said.isEmpty())
            fault(screen, name,
                  QStringLiteral("新增, a row typed, 新增 again: no second row and no word"));
        if (second && typeNew(2)) {
            const size_t saveFrom = boxes_.shown().size();
            saveByKey(window, screen, name, depth);
            if (!alive())
                return;
            const QStringList saveSaid = boxesFrom(boxes_, saveFrom);
            // When the save said 保存成功, two new stored rows is the only count accepted.
            const int added = storedRows(table) - storedBefore;
            if (saidSaved(saveSaid) && added != 2)
                fault(screen, name,
                      QStringLiteral("新增 twice, a row typed each time, Ctrl+S stored %1 new "
                                     "rows with \"保存成功\"")
                          .arg(added));
        }
        if (!alive())
            return;
        cancelGrid(window, grid, screen, depth);
        if (!alive())
            return;
        // The rows the walk added go again.
        ds->refresh();
        // Walked from the end, so removing a row does not shift the rows still to be visited. Any
        // row whose key was absent before the trial is removed from storage.
        for (int row = ds->rowCount() - 1; row >= 0; --row) {
            ds->moveTo(row);
            QStringList k;
            for (const QString& f : ds->keyFields())
                k << ds->value(f).toString().trimmed();
            if (!before.contains(k.join(u'|')))
                StoredRow(ds).remove();
        }
        ds->refresh();
    }
}

} // namespace vadu::test::walk
