#pragma once

#include <QHash>
#include <QLabel>
#include <QStyledItemDelegate>
#include <functional>

class QBoxLayout;

namespace vadu::framework {

class DataGrid;
class DataSet;

// Draws the rows a predicate picks on the tooltip background colour with red text (the
// list pages mark built-in rows this way), and limits the length of what is typed into a
// column's cells.
class RowHighlightDelegate : public QStyledItemDelegate {
public:
    using Predicate = std::function<bool(int row)>;
    RowHighlightDelegate(Predicate highlighted, QObject* parent);

    void setMaxLength(int column, int length) { maxLengths_[column] = length; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Predicate highlighted_;
    QHash<int, int> maxLengths_;
};

// A grid over a dataset whose cells are edited in place (double-click, F2 or typing), with
// its last column stretched and its column widths kept while its dataset is reopened: the
// grids of the maintenance pages.
DataGrid* makeEditableGrid(DataSet* dataSet, QWidget* parent);
// Keeps the widths the columns of a grid have when its dataset is reopened (a detail list
// following its master) with the same number of columns.
void keepColumnWidths(DataGrid* grid);
// Fits every column of a grid to its content plus a margin, kept between the two widths.
void fitGridColumns(DataGrid* grid, int minWidth = 90, int maxWidth = 320);

// A footer under a grid that counts its rows: `format` with "%1" for the count, such as
// "行数：%1". Kept up to date as rows come and go.
QLabel* addRowCountFooter(DataGrid* grid, QBoxLayout* layout,
                          const QString& format = QStringLiteral("行数：%1"));

} // namespace vadu::framework
