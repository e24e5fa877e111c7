/*
 * Works out the business day. businessDateAt is the pure date calculation. readBusinessDay gathers
 * its inputs: the server's clock, the start time setting, and, when the start time is usable, the
 * shift code and the workstation's name.
 */
#include "framework/services/BusinessDate.h"

#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/routines/TimeText.h"
#include "framework/services/DatabaseServices.h"

namespace vadu {

QString badStartTimeMessage() {
    return QStringLiteral("系统管理的系统设置\"营业日开始时间\"不正确!");
}

QDate businessDateAt(const QDateTime& now, const QString& startTime, bool* startTimeOk) {
    const QString start = startTime.trimmed();
    // "8:00" fails on its length alone; a five-character time must also pass IsBadHHmmTime.
    const bool ok = start.size() == 5 && !IsBadHHmmTime(start);
    if (startTimeOk)
        *startTimeOk = ok;
    const QDate date = now.date();
    if (!ok)
        return date;
    // Compared as text, as the times of day are kept.
    if (start > now.time().toString(QStringLiteral("HH:mm")))
        return date.addDays(-1);
    return date;
}

namespace {

QString startTimeSetting() {
    const TPubDM* dm = PubDM();
    // The data module's loaded parameter row is used when present; otherwise the first
    // sys_Parameter row by ParamId is read.
    if (dm && !dm->qryParameter().isEmpty())
        return dm->qryParameter().value(QStringLiteral("StartTime")).toString();
    return db::scalar(QStringLiteral("SELECT StartTime FROM sys_Parameter ORDER BY ParamId"))
        .toString();
}

} // namespace

BusinessDay readBusinessDay() {
    QDateTime now = Clock::serverNow();
    // The server's time is preferred and the local clock is synced to it; when that time is
    // invalid, Clock::now() is used instead.
    if (now.isValid())
        SyncLocalClock(now);
    else
        now = Clock::now();
    bool ok = false;
    BusinessDay day;
    day.businessDate =
        businessDateAt(now, startTimeSetting(), &ok).toString(QStringLiteral("yyyy-MM-dd"));
    day.ok = ok;
    if (ok) {
        day.shiftCode = ReadUserSetIni(QStringLiteral("Emp"), QStringLiteral("BanCiCode"));
        day.machineName = GetMachineName();
    }
    return day;
}

} // namespace vadu
