#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace vadu::shell {

// A row of Sys_BanCi: times of day as "HH:mm" text.
struct ShiftSpan {
    QString code;
    QString start;
    QString end;
};

// The shift of the time of day `now` ("HH:mm"): the last of `shifts` (in code order) whose
// span holds it. A span from S to E holds S up to but not including E; when S is later than E
// it runs across midnight; when both are equal it holds nothing. The texts are compared as
// text. Empty when no shift holds the time.
QString shiftFor(const QString& now, const std::vector<ShiftSpan>& shifts);

// The shifts of Sys_BanCi in code order.
std::vector<ShiftSpan> loadShifts();

// The shift of the server time `serverNow`; remembers the user text (trimmed) and the shift
// code in UserSet.ini [Emp] LastEmpCode and BanCiCode. Returns the shift code (empty when no
// shift matches). False in `saved` (with the reason in `error`) when the file could not be
// written.
QString DetermineShift(const QString& userText, const QDateTime& serverNow, bool* saved = nullptr,
                       QString* error = nullptr);

} // namespace vadu::shell
