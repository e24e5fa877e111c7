/*
 * Builds one grid column per day of a date range, checks a range against the day-span limit, and
 * applies a column list to a DataGrid's fields, captions and widths.
 */
#include "framework/pages/DayColumns.h"

#include "framework/dataset/DataGrid.h"

#include <QHeaderView>
#include <cstdlib>

namespace vadu::framework {

QString dayRangeRefusal() {
    return QStringLiteral("日期跨度不能超过30天,请重新选择!");
}

bool dayRangeTooLong(const QDate& begin, const QDate& end) {
    // daysTo is negative when end precedes begin, so llabs checks either order; 30 days apart
    // passes, 31 is refused.
    return std::llabs(begin.daysTo(end)) > kMaxDaySpan;
}

std::vector<GridColumn> dayColumns(const QDate& begin, const QDate& end, const QString& prefix,
                                   int width) {
    std::vector<GridColumn> columns;
    int n = 1;
    // Fields count from 1 at the begin date, so a three-day range gives prefix1 to prefix3; an end
    // before begin skips the loop.
    for (QDate day = begin; day <= end; day = day.addDays(1), ++n)
        columns.push_back(
            {prefix + QString::number(n), day.toString(QStringLiteral("MM-dd")), width});
    return columns;
}

void showGridColumns(DataGrid* grid, const std::vector<GridColumn>& columns) {
    QStringList fields;
    QStringList captions;
    for (const GridColumn& c : columns) {
        fields << c.field;
        captions << c.caption;
    }
    grid->dataModel()->showFields(fields, captions);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Widths are set by position, matching the order given to showFields.
    for (int i = 0; i < int(columns.size()); ++i)
        grid->setColumnWidth(i, columns[size_t(i)].width);
}

} // namespace vadu::framework
