#pragma once

#include <QDateTime>
#include <QString>

namespace vadu {

// The box text shown when sys_Parameter.StartTime is not a usable time of day.
QString badStartTimeMessage();

// The business date at `now` for a business day that starts at `startTime` ("HH:mm"):
// the calendar date, or the day before while the start time has not been reached.
// `startTimeOk` is false (and the calendar date returned) when the trimmed start time is not
// exactly five characters or not a valid time of day.
QDate businessDateAt(const QDateTime& now, const QString& startTime, bool* startTimeOk);

// What GetBusinessDate works out, without any box.
struct BusinessDay {
    bool ok = false;      // false: the start time is not usable
    QString businessDate; // "yyyy-MM-dd"
    QString shiftCode;    // UserSet.ini [Emp] BanCiCode, "n" when missing (only when ok)
    QString machineName;  // the workstation's name (only when ok)
};

// Reads the server's clock (keeping its offset for Clock::now()), the start time of the
// business day (the data module's parameter row, or sys_Parameter when there is no data
// module) and the workstation's shift and name. Throws db::DbError on a database failure.
BusinessDay readBusinessDay();

} // namespace vadu
