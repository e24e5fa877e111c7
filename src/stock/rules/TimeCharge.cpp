/*
 * Computes a time-charged line's charge. chargeWalk turns begin and end into charged whole hours
 * and remainder after the delay, with the remainder possibly replaced from the remainder table.
 * chargeFor then prices those minutes by slots or bands, raises the result to the minimum, caps it
 * at the maximum and rounds to cents.
 */
#include "stock/rules/TimeCharge.h"

#include "framework/routines/TimeText.h"
#include "stock/rules/Cents.h"

#include <algorithm>
#include <optional>

namespace vadu::stock {

namespace {

// Start and end are minutes of the day. For example, 22:00 to 06:00 (1320 to 360) holds 1400 and
// 100, while equal bounds take the first branch and hold nothing.
bool slotHolds(int start, int end, int t) {
    if (start <= end)
        return start <= t && t < end;
    return t >= start || t < end; // over midnight
}

struct SlotMinutes {
    int start;
    int end;
    const DayPrices* prices;
};

// Walks the charge minute by minute. Each minute adds 1/60 of the hourly price of the first slot
// holding it, in that day's column, and a minute in no slot costs nothing. For example, 90 minutes
// inside one slot priced 12 gives 18.
double slotCharge(const std::vector<ChargeSlot>& slotRows, const QSet<QDate>& holidays,
                  const QDateTime& start, int minutes) {
    std::vector<SlotMinutes> ranges;
    ranges.reserve(slotRows.size());
    for (const ChargeSlot& s : slotRows) {
        if (IsBadHHmmTime(s.startTime) || IsBadHHmmTime(s.endTime))
            continue; // a slot the page could not have saved holds no minute
        ranges.push_back({TimeStrToMinutes(s.startTime.trimmed()),
                          TimeStrToMinutes(s.endTime.trimmed()), &s.prices});
    }
    double sum = 0;
    QDate day = start.date();
    int t = start.time().hour() * 60 + start.time().minute();
    bool holiday = holidays.contains(day);
    for (int i = 0; i < minutes; ++i) {
        for (const SlotMinutes& r : ranges) {
            if (slotHolds(r.start, r.end, t)) {
                sum += priceOn(*r.prices, day, holiday) / 60.0;
                break;
            }
        }
        // Past midnight the day moves on and its holiday status is read again, so a walk over
        // midnight prices later minutes in the next day's column.
        if (++t == 24 * 60) {
            t = 0;
            day = day.addDays(1);
            holiday = holidays.contains(day);
        }
    }
    return sum;
}

// Both ends are inclusive and the first band in order wins, so overlapping bands resolve to the
// earlier row.
const ChargeBand* bandOf(const std::vector<ChargeBand>& bands, int hour) {
    for (const ChargeBand& b : bands) {
        if (b.startHour <= hour && hour <= b.endHour)
            return &b;
    }
    return nullptr;
}

// Every hour is priced in the column of the starting day, and an hour with no band costs 0. For
// example, bands 1-1 at 10 and 2-9 at 8 with 2 hours and 30 minutes give 10 + 8 + 0.5 × 8 = 22.
double bandCharge(const std::vector<ChargeBand>& bands, const QSet<QDate>& holidays,
                  const QDate& day, int hours, int remainder) {
    const bool holiday = holidays.contains(day);
    auto hourPrice = [&](int k) {
        const ChargeBand* band = bandOf(bands, k);
        return band ? priceOn(band->prices, day, holiday) : 0.0;
    };
    double sum = 0;
    for (int k = 1; k <= hours; ++k)
        sum += hourPrice(k);
    if (remainder > 0)
        sum += remainder / 60.0 * hourPrice(hours + 1);
    return sum;
}

} // namespace

// Takes the row with the smallest RemainingMin at or above r. With rows (15,15), (30,30) and
// (59,60), r=20 gives 30 and r=45 gives 60, while r=0 or no fitting row keeps r.
int chargedRemainder(const QString& calMinuteMode, const std::vector<RemainderRow>& remainders,
                     int r) {
    if (r == 0 || calMinuteMode != QLatin1String("2"))
        return r;
    std::optional<RemainderRow> best;
    for (const RemainderRow& row : remainders) {
        if (row.remainingMin >= r && (!best || row.remainingMin < best->remainingMin))
            best = row;
    }
    return best ? best->calMin : r;
}

ChargeWalk chargeWalk(const ChargeRule& rule, const std::vector<RemainderRow>& remainders,
                      const QDateTime& begin, const QDateTime& end) {
    // Whole minutes only, since secsTo / 60 drops a part minute; an invalid begin or end counts as
    // no use.
    const qint64 used = begin.isValid() && end.isValid() ? begin.secsTo(end) / 60 : 0;
    const int delay = std::max(0, rule.delayMinute);
    // The empty walk has an invalid start, which chargeFor takes as a free use.
    if (used <= delay)
        return {};
    ChargeWalk walk;
    walk.start = begin.addSecs(qint64(delay) * 60);
    const qint64 m = used - delay;
    // For example, 150 used minutes with a delay of 10 leave 140, that is 2 hours and 20 minutes.
    walk.hours = int(m / 60);
    walk.remainder = chargedRemainder(rule.calMinuteMode, remainders, int(m % 60));
    walk.minutes = walk.hours * 60 + walk.remainder;
    return walk;
}

Charge chargeFor(const ChargeRule& rule, const std::vector<ChargeSlot>& slotRows,
                 const std::vector<ChargeBand>& bands, const std::vector<RemainderRow>& remainders,
                 const QSet<QDate>& holidays, const QDateTime& begin, const QDateTime& end) {
    const ChargeWalk walk = chargeWalk(rule, remainders, begin, end);
    if (!walk.start.isValid())
        return {};
    double amount = 0;
    if (rule.mode == QLatin1String("1"))
        amount = slotCharge(slotRows, holidays, walk.start, walk.minutes);
    else if (rule.mode == QLatin1String("2"))
        amount = bandCharge(bands, holidays, walk.start.date(), walk.hours, walk.remainder);
    // The minimum is applied before the maximum, so when the maximum is below the minimum the
    // maximum wins; rounding to cents comes after both.
    if (rule.lowerMoney > 0 && amount < rule.lowerMoney)
        amount = rule.lowerMoney;
    if (rule.highMoney > 0 && amount > rule.highMoney)
        amount = rule.highMoney;
    return {roundCents(amount), walk.minutes};
}

} // namespace vadu::stock
