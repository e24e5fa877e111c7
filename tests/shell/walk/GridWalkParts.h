#pragma once

// What the grid walks share: which grids they work, what a cell takes, and how they let the
// screen catch up with the keys and clicks.

#include "StoredValues.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

class QWidget;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::test::walk {

// Lets posted events run, as the screen does between two keys of a clerk.
void settle();
// The grids of a window whose cells are edited in place and that save to a table.
std::vector<QPointer<framework::DataGrid>> editableGrids(QWidget* window);
bool cellOpen(const framework::DataGrid* grid, int row, int column);
// The first column of `row` that takes typing, or -1.
int firstTypable(const framework::DataGrid* grid, int row);
bool looksLikeDate(const QVariant& v);
// Whether a column of the grid's table holds dates or date-times (by its declared type).
bool isTemporal(const framework::DataSet* ds, const QString& field);
bool editorOpen(const framework::DataGrid* grid);
// The grid as the findings name it.
QString movedGridName(const framework::DataGrid* grid);

// A cell that takes plain typing on the current row: a number or a text, no key, no date, no
// drop-down; with what to type into it. column is -1 when there is none.
struct TypedCell {
    int column = -1;
    QString field;
    Expected trial;
    QVariant before;
};
// The plain cell of `row`, a number where there is one.
TypedCell plainCell(const framework::DataGrid* grid, const StoredRow& stored, int row);

} // namespace vadu::test::walk
