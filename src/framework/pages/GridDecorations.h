#pragma once

#include <QHash>
#include <QLabel>
#include <QStyledItemDelegate>
#include <functional>

class QBoxLayout;

namespace vadu::framework {

class DataGrid;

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

// A footer under a grid that counts its rows: `format` with "%1" for the count, such as
// "行数：%1". Kept up to date as rows come and go.
QLabel* addRowCountFooter(DataGrid* grid, QBoxLayout* layout,
                          const QString& format = QStringLiteral("行数：%1"));

// A footer under a grid with the sums of numeric fields of its dataset, each as
// "<caption>：<sum>" in the field's display format. Follows the rows as they arrive and
// change; once every row is read the sums are those of the whole query.
QLabel* addSumFooter(DataGrid* grid, QBoxLayout* layout, const QStringList& fields);

} // namespace vadu::framework
