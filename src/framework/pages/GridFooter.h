#pragma once

#include "framework/pages/ColumnStrip.h"

namespace vadu::framework {

class DataGrid;

// The footer row of a report grid: under chosen columns the row count or the column's sum,
// each formatted by a display mask (see formatFloatMask), such as "行数：###" or "####.##".
// It sits right under the grid, lines up with its columns and is kept up to date as rows
// arrive, change or go.
class GridFooter : public ColumnStrip {
    Q_OBJECT

public:
    // Places itself under the grid (in the box layout of the grid's parent widget).
    explicit GridFooter(DataGrid* grid);

    // MoneySum: the column's amounts added in whole cents, shown with two decimals ("15.90").
    enum class Kind { Count, Sum, MoneySum };
    void addSummary(const QString& field, Kind kind, const QString& mask);
    void addCount(const QString& field, const QString& mask = QStringLiteral("行数：###")) {
        addSummary(field, Kind::Count, mask);
    }
    void addSum(const QString& field, const QString& mask = {}) {
        addSummary(field, Kind::Sum, mask);
    }
    // The sum of a column of money, as its cells show it, to the cent.
    void addMoneySum(const QString& field) { addSummary(field, Kind::MoneySum, {}); }
    // A Sum of each of `fields`, the rows counted once for all of them (a report of many
    // columns and rows would otherwise count them again for every column added).
    void addSums(const QStringList& fields);
    // Drops every summary (a page whose columns are rebuilt sets them anew).
    void clearSummaries();

    // Recomputes the texts from the dataset's rows.
    void refresh();
    // Widens each column whose sum does not fit in it, so that the whole figure shows (a
    // total cut to "…00.00" says nothing); narrower columns stay as they are.
    void widenToSums();
    // widenToSums() for every footer of `grid` (after its columns were laid out anew).
    static void widenToSumsOf(QTableView* grid);

protected:
    void paintCell(QPainter& painter, const QRect& rect, const Cell& cell) override;

private:
    struct Summary {
        QString field;
        Kind kind;
        QString mask;
    };
    DataGrid* dataGrid_;
    std::vector<Summary> summaries_;
};

} // namespace vadu::framework
