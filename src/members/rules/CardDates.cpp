#include "members/rules/CardDates.h"

namespace vadu::members {

int validMonthsOf(const QVariant& stored) {
    bool ok = false;
    const int months = stored.toString().trimmed().toInt(&ok);
    return ok ? months : 12;
}

QDate cardEndDate(const QDate& issued, int months) {
    // QDate::addMonths keeps the day and falls back to the month's last day.
    return issued.isValid() ? issued.addMonths(months) : QDate();
}

} // namespace vadu::members
