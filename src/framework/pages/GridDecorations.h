#pragma once

#include <vector>

#include <QColor>
#include <QLabel>
#include <functional>

#include "framework/pages/CellEditDelegate.h"

class QAbstractItemView;
class QBoxLayout;

namespace vadu::framework {

class DataGrid;
class DataSet;

// Draws the rows a predicate picks on the tooltip background colour with red text (the
// list pages mark built-in rows this way; setColours() chooses others). Its cells edit as
// every grid cell does (CellEditDelegate: length limits, date columns).
class RowHighlightDelegate : public CellEditDelegate {
public:
    using Predicate = std::function<bool(int row)>;
    RowHighlightDelegate(Predicate highlighted, QObject* parent);

    void setColours(const QColor& background, const QColor& text) {
        background_ = background;
        text_ = text;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Predicate highlighted_;
    QColor background_; // invalid: the tooltip background
    QColor text_ = Qt::red;
};

// A grid over a dataset whose cells are edited in place (double-click, F2 or typing), with
// its last column stretched and its column widths kept while its dataset is reopened: the
// grids of the maintenance pages. The only way to a grid whose cells can be edited. Its
// cells edit through a CellEditDelegate (a page's own delegate derives from it), and Enter,
// an open editor's included, moves to the next cell.
DataGrid* makeEditableGrid(DataSet* dataSet, QWidget* parent);
// Makes the next cell of a grid current: the next column, and from the last one the first
// cell of the next row (the last row stays). An open cell editor is committed by the move.
void moveToNextCell(QAbstractItemView* view);
// Enter in a grid of a dialog, an open cell editor's included, moves to the next cell.
void enterMovesToNextCell(QAbstractItemView* view);

// Keeps the widths the columns of a grid have when its dataset is reopened (a detail list
// following its master) with the same number of columns.
void keepColumnWidths(DataGrid* grid);
// Fits every column of a grid to its content plus a margin, kept between the two widths.
void fitGridColumns(DataGrid* grid, int minWidth = 90, int maxWidth = 320);

// A footer under a grid that counts its rows: `format` with "%1" for the count, such as
// "行数：%1". Kept up to date as rows come and go.
QLabel* addRowCountFooter(DataGrid* grid, QBoxLayout* layout,
                          const QString& format = QStringLiteral("行数：%1"));

// A footer under a grid with the sums of number fields: "合计" followed by each field's
// display label and the sum of its column over all rows, such as "合计  金额：1,250.00  数量：12":
// a field with a kind as that kind shows it, another with `decimals` places. Kept up to date as
// rows and values change; rows still arriving after the dataset was opened are added as they come,
// so once every row is read the sums are those of the whole query.
QLabel* addSumFooter(DataGrid* grid, QBoxLayout* layout, const QStringList& fields,
                     int decimals = 2);

// The sum of a field over the rows a dataset holds (null values count as 0); DataSet::sum()
// first waits for the rows still arriving.
double columnSum(const DataSet& dataSet, const QString& field);

// A column to add up: its field index, and the decimals it is added in (whole units of its
// last decimal, so the sum is the sum of the cells as shown), or -1 for its plain values.
struct ColumnToSum {
    int index = -1;
    int decimals = -1;
};
// The sums of several columns in one pass over the rows, each row read once; a column
// without a field (index -1) sums to 0.
std::vector<double> columnSums(const DataSet& dataSet, const std::vector<ColumnToSum>& columns);
// How columnSum adds up a field: in its fixed decimals when it shows them, else plainly.
ColumnToSum columnToSum(const DataSet& dataSet, const QString& field);

} // namespace vadu::framework
