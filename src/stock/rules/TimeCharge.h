#pragma once

#include "stock/rules/PriceColumn.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <vector>

namespace vadu::stock {

// A charging rule's header as the charge reads it.
struct ChargeRule {
    QString mode;          // '1' by time-of-day slots, '2' by hour bands
    int delayMinute = 0;   // minutes of use before charging starts
    QString calMinuteMode; // '1' actual minutes, '2' by the remainder table
    double lowerMoney = 0; // minimum charge, 0 = none
    double highMoney = 0;  // maximum charge, 0 = none
};

// A time-of-day slot: hourly prices from StartTime up to EndTime ("HH:mm"); a slot whose
// start is after its end runs over midnight.
struct ChargeSlot {
    QString startTime;
    QString endTime;
    DayPrices prices{};
};

// A band of charged hours StartHour to EndHour (both counted from 1) at an hourly price.
struct ChargeBand {
    int startHour = 0;
    int endHour = 0;
    DayPrices prices{};
};

// Minutes charged for minutes left over beyond whole hours.
struct RemainderRow {
    int remainingMin = 0;
    int calMin = 0;
};

struct Charge {
    double amount = 0; // to cents
    int minutes = 0;   // charged minutes
    bool operator==(const Charge&) const = default;
};

// The minutes a charge walks: `minutes` charged minutes from `start` (begin + delay). The walk
// may run past `end` when the remainder table rounds the last minutes up.
struct ChargeWalk {
    QDateTime start;
    int minutes = 0;   // 0 when the use stays within the delay
    int hours = 0;     // whole charged hours
    int remainder = 0; // charged minutes beyond them
};
ChargeWalk chargeWalk(const ChargeRule& rule, const std::vector<RemainderRow>& remainders,
                      const QDateTime& begin, const QDateTime& end);

// The charge of a time-charged line used from `begin` to `end`. Slots must be in StartTime
// order, bands in StartHour order (the first that holds a minute or hour wins); `holidays`
// holds the dates that take the holiday column.
//
// Used minutes up to the delay cost nothing. Beyond it, charging starts at begin + delay:
// whole hours plus the remainder (actual, or the CalMin of the smallest RemainingMin at or
// above it). Slots price each charged minute at its time of day and day; bands price the
// k-th charged hour, then the remainder at the next hour's price, in the column of the day
// charging starts. The minimum raises and the maximum caps the result.
Charge chargeFor(const ChargeRule& rule, const std::vector<ChargeSlot>& slotRows,
                 const std::vector<ChargeBand>& bands, const std::vector<RemainderRow>& remainders,
                 const QSet<QDate>& holidays, const QDateTime& begin, const QDateTime& end);

// Charged minutes beyond whole hours for a remainder `r` (0 to 59).
int chargedRemainder(const QString& calMinuteMode, const std::vector<RemainderRow>& remainders,
                     int r);

} // namespace vadu::stock
