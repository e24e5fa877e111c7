// The walk's Tab and Shift+Tab at both ends of a grid of one row: the cursor stays on the
// last cell (the first), never wrapping round to the other end of the row.

#include "GridWalkParts.h"
#include "ScreenWalker.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

namespace vadu::test::walk {

using framework::DataGrid;

namespace {

// Whether the cell takes a key: it opens an editor or ticks a box.
bool takesKeys(const DataGrid* grid, int row, int column) {
    return !grid->isColumnHidden(column) &&
           (grid->dataModel()->flags(grid->dataModel()->index(row, column)) &
            (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

// The first (or last) column of `row` whose cell takes a key, -1 when none does.
int endColumn(const DataGrid* grid, int row, bool last) {
    const int count = grid->dataModel()->columnCount();
    for (int i = 0; i < count; ++i)
        if (const int column = last ? count - 1 - i : i; takesKeys(grid, row, column))
            return column;
    return -1;
}

} // namespace

void ScreenWalker::tabAtRowEnds(QWidget* window, const QString& screen, int depth) {
    QPointer<QWidget> w(window);
    for (const QPointer<DataGrid>& grid : editableGrids(window)) {
        if (!w)
            return;
        if (!grid || grid->dataSet()->rowCount() != 1 ||
            !takeGridOnce(window, grid, screen, QStringLiteral("tab ends")))
            continue;
        const QString name = movedGridName(grid);
        if (!openGridRow(window, grid, screen, depth) || !w || !grid)
            continue;
        const int row = grid->dataSet()->currentRow();
        const int first = endColumn(grid, row, false), last = endColumn(grid, row, true);
        // From each end, the key that would leave the row at that end.
        const std::pair<int, bool> ends[] = {{last, false}, {first, true}};
        for (const auto& [column, back] : ends) {
            if (!w || !grid || column < 0 || first == last)
                break;
            const QModelIndex cell = grid->dataModel()->index(row, column);
            grid->setFocus();
            grid->setCurrentIndex(cell);
            QTest::keyClick(grid, Qt::Key_F2);
            settle();
            const QString key = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
            step(
                screen, name + u' ' + key,
                [&] {
                    QWidget* focus = QApplication::focusWidget();
                    QTest::keyClick(focus ? focus : grid.data(),
                                    back ? Qt::Key_Backtab : Qt::Key_Tab,
                                    back ? Qt::ShiftModifier : Qt::NoModifier);
                    settle();
                },
                depth);
            if (!w || !grid)
                return;
            const QModelIndex at = grid->currentIndex();
            if (at.row() != row || at.column() != column)
                fault(
                    screen, name,
                    QStringLiteral("%1 at the %2 cell of a grid of one row went to %3")
                        .arg(
                            key, back ? QStringLiteral("first") : QStringLiteral("last"),
                            grid->dataModel()->headerData(at.column(), Qt::Horizontal).toString()));
        }
        if (w && grid)
            cancelGrid(window, grid, screen, depth);
    }
}

} // namespace vadu::test::walk
