/*
 * Reads the pricing tables for timed and special-priced items and hands the rows to the rule
 * functions, which do the arithmetic. priceTimedLine reads a rule's header, then its time slots
 * (mode 1) or hour bands (mode 2), and its remainder rows when CalMinuteMode is 2. It asks
 * chargeWalk for the span the charge covers, fetches that span's holidays and then calls
 * chargeFor. specialPriceFor reads the item's active windows and asks specialPriceAt, passing
 * whether the day of `at` is a holiday.
 */
#include "stock/GoodsPricing.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "stock/rules/SpecialPriceRule.h"

#include <algorithm>

namespace vadu::stock {

namespace {

DayPrices readPrices(const db::Sql& q) {
    DayPrices prices{};
    for (int i = 0; i < 8; ++i)
        prices[size_t(i)] = q.value(QStringLiteral("Price%1").arg(i + 1)).toDouble();
    return prices;
}

// A window's special prices: an empty day is no special price, never 0.00.
DayOffers readOffers(const db::Sql& q) {
    DayOffers offers{};
    for (int i = 0; i < 8; ++i) {
        const QVariant v = q.value(QStringLiteral("Price%1").arg(i + 1));
        // A blank text counts like null, so that day's entry stays empty instead of holding 0.
        if (!v.isNull() && !v.toString().trimmed().isEmpty())
            offers[size_t(i)] = v.toDouble();
    }
    return offers;
}

} // namespace

bool isHoliday(const QDate& date) {
    // A null isStop counts as 'n', so a holiday row with no flag is active.
    return db::exists(QStringLiteral("SELECT HolidaysDate FROM Sp_Holidays "
                                     "WHERE HolidaysDate = :d AND COALESCE(isStop, 'n') <> 'y'"),
                      {{QStringLiteral("d"), db::toDbDate(date)}});
}

// Both ends are included by the >= and <= bounds, and HolidaysDate is the table's key, so each
// date comes once.
QSet<QDate> holidaysBetween(const QDate& first, const QDate& last) {
    QSet<QDate> days;
    db::Sql q(QStringLiteral("SELECT HolidaysDate FROM Sp_Holidays WHERE HolidaysDate >= :a "
                             "AND HolidaysDate <= :b AND COALESCE(isStop, 'n') <> 'y'"));
    q.bind(QStringLiteral("a"), db::toDbDate(first)).bind(QStringLiteral("b"), db::toDbDate(last));
    q.exec();
    while (q.next())
        days.insert(db::readDate(q.value(0)));
    return days;
}

Charge priceTimedLine(const QString& priceRuleCode, const QDateTime& begin, const QDateTime& end) {
    const QVariantMap code{{QStringLiteral("c"), priceRuleCode}};
    const auto head = db::firstRow(
        QStringLiteral("SELECT PriceRuleMode, DelayMinute, CalMinuteMode, LowerMoney, HighMoney "
                       "FROM Sp_PriceRule WHERE PriceRuleCode = :c"),
        code);
    // A rule code with no header row returns an empty Charge before any detail table is read.
    if (!head)
        return {};
    ChargeRule rule;
    rule.mode = head->value(QStringLiteral("PriceRuleMode")).toString().trimmed();
    rule.delayMinute = head->value(QStringLiteral("DelayMinute")).toInt();
    rule.calMinuteMode = head->value(QStringLiteral("CalMinuteMode")).toString().trimmed();
    rule.lowerMoney = head->value(QStringLiteral("LowerMoney")).toDouble();
    rule.highMoney = head->value(QStringLiteral("HighMoney")).toDouble();

    std::vector<ChargeSlot> slotRows;
    std::vector<ChargeBand> bands;
    std::vector<RemainderRow> remainders;
    // Only mode 1 reads time slots and only mode 2 reads hour bands, each in start order; any
    // other mode passes both lists empty to chargeFor.
    if (rule.mode == QLatin1String("1")) {
        db::Sql q(QStringLiteral("SELECT StartTime, EndTime, %1 FROM Sp_PriceRuleOfShiDuan "
                                 "WHERE PriceRuleCode = :c ORDER BY StartTime")
                      .arg(dayPriceColumns()));
        q.bind(code).exec();
        while (q.next())
            slotRows.push_back({q.value(0).toString(), q.value(1).toString(), readPrices(q)});
    } else if (rule.mode == QLatin1String("2")) {
        db::Sql q(QStringLiteral("SELECT StartHour, EndHour, %1 FROM Sp_PriceRuleOfHour "
                                 "WHERE PriceRuleCode = :c ORDER BY StartHour")
                      .arg(dayPriceColumns()));
        q.bind(code).exec();
        while (q.next())
            bands.push_back({q.value(0).toInt(), q.value(1).toInt(), readPrices(q)});
    }
    // Remainder rows are read only when CalMinuteMode is 2; otherwise chargeFor and chargeWalk get
    // an empty list.
    if (rule.calMinuteMode == QLatin1String("2")) {
        db::Sql q(QStringLiteral("SELECT RemainingMin, CalMin FROM Sp_MinuteRule "
                                 "WHERE PriceRuleCode = :c ORDER BY RemainingMin"));
        q.bind(code).exec();
        while (q.next())
            remainders.push_back({q.value(0).toInt(), q.value(1).toInt()});
    }
    // The days the charge walks, which may run past the end when the remainder rounds up.
    const ChargeWalk walk = chargeWalk(rule, remainders, begin, end);
    // The range runs from the walk's first day to the day of its last minute: a walk starting at
    // 23:30 for 60 minutes ends at 00:29, so two days are read. Zero minutes is clamped to the
    // start's own day, and an invalid start reads no holidays.
    const QSet<QDate> holidays =
        walk.start.isValid()
            ? holidaysBetween(walk.start.date(),
                              walk.start.addSecs(qint64(std::max(walk.minutes - 1, 0)) * 60).date())
            : QSet<QDate>{};
    return chargeFor(rule, slotRows, bands, remainders, holidays, begin, end);
}

std::optional<double> specialPriceFor(const QString& itemCode, const QDateTime& at) {
    db::Sql q(QStringLiteral("SELECT StartTime, EndTime, %1 FROM Sp_SpecialPrice "
                             "WHERE ItemCode = :c AND COALESCE(isStop, 'n') <> 'y' "
                             "ORDER BY StartTime")
                  .arg(dayPriceColumns()));
    q.bind(QStringLiteral("c"), itemCode).exec();
    std::vector<SpecialPriceRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), readOffers(q)});
    // An item with no active window answers nothing without querying the holiday table.
    if (rows.empty())
        return std::nullopt;
    return specialPriceAt(rows, at, isHoliday(at.date()));
}

} // namespace vadu::stock
