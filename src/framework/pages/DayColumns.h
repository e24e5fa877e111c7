#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::framework {

class DataGrid;

// The day columns of a report whose columns are the days of a range: one column per
// calendar day from the begin date to the end date, captioned "MM-dd" and bound to the field
// prefix + the day's number (1 for the begin date).
struct GridColumn {
    QString field;
    QString caption;
    int width = 60;
};

// The longest range such a report takes: 30 whole days apart, so at most 31 columns.
constexpr int kMaxDaySpan = 30;
// The refusal of a longer range.
QString dayRangeRefusal();
// Whether the two dates lie more than kMaxDaySpan whole days apart (in either order).
bool dayRangeTooLong(const QDate& begin, const QDate& end);

// The day columns of a range; none when the end date lies before the begin date.
std::vector<GridColumn> dayColumns(const QDate& begin, const QDate& end, const QString& prefix,
                                   int width = 60);

// Shows exactly these columns on the grid, in this order, with their captions and widths and
// headers centred (the dataset's own field settings are left alone).
void showGridColumns(DataGrid* grid, const std::vector<GridColumn>& columns);

} // namespace vadu::framework
