/*
 * Finds the current shift: the server time as HH:mm is matched against every Sys_BanCi span. The
 * code and the trimmed user text are then stored in UserSet.
 */
#include "shell/login/Shift.h"

#include "db/Sql.h"
#include "db/UserSet.h"

namespace vadu::shell {

QString shiftFor(const QString& now, const std::vector<ShiftSpan>& shifts) {
    // The last span that holds wins, so overlapping spans resolve to the highest BanCiCode; when
    // nothing matches, the code is empty.
    QString code;
    for (const ShiftSpan& s : shifts) {
        const int order = QString::compare(s.start, s.end);
        bool holds = false;
        // Times are compared as text. A start after the end crosses midnight, so 22:00–06:00 holds
        // at 23:30 and at 05:00. A start equal to its end never holds.
        if (order < 0)
            holds = s.start <= now && now < s.end;
        else if (order > 0)
            holds = (now >= s.start && now <= QLatin1String("24:00")) || now < s.end;
        if (holds)
            code = s.code;
    }
    return code;
}

std::vector<ShiftSpan> loadShifts() {
    db::Sql q(
        QStringLiteral("SELECT BanCiCode, StartTime, EndTime FROM Sys_BanCi ORDER BY BanCiCode"));
    q.exec();
    std::vector<ShiftSpan> shifts;
    while (q.next()) {
        shifts.push_back({q.value("BanCiCode").toString(), q.value("StartTime").toString(),
                          q.value("EndTime").toString()});
    }
    return shifts;
}

QString DetermineShift(const QString& userText, const QDateTime& serverNow, bool* saved,
                       QString* error) {
    const QString code = shiftFor(serverNow.toString(QStringLiteral("HH:mm")), loadShifts());
    // The shift is not saved when saving the last user fails.
    const bool ok =
        db::userset::setValue(QStringLiteral("Emp"), QStringLiteral("LastEmpCode"),
                              userText.trimmed(), error) &&
        db::userset::setValue(QStringLiteral("Emp"), QStringLiteral("BanCiCode"), code, error);
    if (saved)
        *saved = ok;
    return code;
}

} // namespace vadu::shell
