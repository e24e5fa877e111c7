#include "reports/procedures/CardPeriods.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "reports/procedures/CheckoutRange.h"

#include <QStringList>
#include <algorithm>

namespace vadu::reports {

namespace {

using Field = CardMovementSums::Field;

QString nameOf(Field f) {
    return cardMonthColumns()[int(f)];
}

// The card's ledger rows from `from` up to the day before `to`, summed per card, joined as
// `alias` on `card`.
QString ledgerRows(const QString& alias, const std::vector<Field>& fields, const QString& from,
                   const QString& to, const QString& oneCard, const QString& card) {
    const QStringList all = cardMovementSumsSql(QStringLiteral("a."));
    QStringList sums;
    for (Field f : fields)
        sums << all[int(f)];
    // SQLite would rather skip through the card index than read the days' rows, which lie
    // together as the desks appended them.
    const QString byDay = db::Database::dialect().indexedBy(QStringLiteral("IX_HY_Cardio_Date"));
    return QStringLiteral(" LEFT JOIN (SELECT a.CardCode, %1 FROM HY_Cardio a%6 WHERE a.vouDate "
                          ">= :%2 AND a.vouDate < :%3%4 GROUP BY a.CardCode) %5 ON %5.CardCode = "
                          "%7")
        .arg(sums.join(QStringLiteral(", ")), from, to, oneCard, alias, byDay, card);
}

} // namespace

CardPeriodsSql cardPeriodsSql(const QString& card, const QDate& begin, const QDate& end,
                              const std::vector<Field>& fields, const QString& cardCode,
                              QVariantMap& binds) {
    const QDate after = end.addDays(1);
    const QDate beginMonth = monthOf(begin);
    const QDate afterMonth = monthOf(after);
    binds.insert(QStringLiteral("pmb"), db::toDbDate(beginMonth));
    binds.insert(QStringLiteral("pb"), db::toDbDate(begin));
    binds.insert(QStringLiteral("pma"), db::toDbDate(afterMonth));
    binds.insert(QStringLiteral("pa"), db::toDbDate(after));
    const QString oneCard =
        exactCode(QStringLiteral("a.CardCode"), cardCode, QStringLiteral("pcard"), binds);

    std::vector<Field> summed = fields;
    if (std::find(summed.begin(), summed.end(), Field::AllMoney) == summed.end())
        summed.push_back(Field::AllMoney);
    // The figures before a day of a month: the card's row of the month (alias `month`); without
    // one, all its figures when its latest month (l) is earlier, none when its first is later
    // or it has no rows; plus the ledger rows of the month before the day (alias `rows`, when
    // joined).
    const auto before = [&](Field f, const QString& month, const QString& monthBind,
                            const QString& rows) {
        const QString n = nameOf(f);
        QString e = QStringLiteral("COALESCE(%1.%2Before, CASE WHEN l.Month < :%3 THEN l.%2 + "
                                   "l.%2Before ELSE 0 END)")
                        .arg(month, n, monthBind);
        if (!rows.isEmpty())
            e += QStringLiteral(" + COALESCE(%1.%2, 0)").arg(rows, n);
        return e;
    };
    CardPeriodsSql sql;
    sql.joins = QStringLiteral(" LEFT JOIN HY_CardioMonth l ON l.CardCode = %1 AND l.isLast = "
                               "'y' LEFT JOIN HY_CardioMonth cb ON cb.Month = :pmb AND "
                               "cb.CardCode = %1")
                    .arg(card);
    const bool rowsBeforeBegin = begin != beginMonth;
    const bool oneMonth = afterMonth == beginMonth;
    // Inside one month the movements are the period's ledger rows (ra) alone: the rows before
    // the begin date count only in the balances, so only their AllMoney is summed.
    if (rowsBeforeBegin)
        sql.joins +=
            ledgerRows(QStringLiteral("rb"), oneMonth ? std::vector{Field::AllMoney} : summed,
                       QStringLiteral("pmb"), QStringLiteral("pb"), oneCard, card);
    const bool rowsBeforeAfter = oneMonth || after != afterMonth;
    if (!oneMonth)
        sql.joins += QStringLiteral(" LEFT JOIN HY_CardioMonth ca ON ca.Month = :pma AND "
                                    "ca.CardCode = %1")
                         .arg(card);
    if (rowsBeforeAfter)
        sql.joins += ledgerRows(QStringLiteral("ra"), summed,
                                oneMonth ? QStringLiteral("pb") : QStringLiteral("pma"),
                                QStringLiteral("pa"), oneCard, card);

    const auto atBegin = [&](Field f) {
        return before(f, QStringLiteral("cb"), QStringLiteral("pmb"),
                      rowsBeforeBegin ? QStringLiteral("rb") : QString());
    };
    const auto atAfter = [&](Field f) {
        if (oneMonth)
            return QStringLiteral("%1 + COALESCE(ra.%2, 0)").arg(atBegin(f), nameOf(f));
        return before(f, QStringLiteral("ca"), QStringLiteral("pma"),
                      rowsBeforeAfter ? QStringLiteral("ra") : QString());
    };
    for (Field f : fields)
        sql.moved[f] = oneMonth ? QStringLiteral("COALESCE(ra.%1, 0)").arg(nameOf(f))
                                : QStringLiteral("((%1) - (%2))").arg(atAfter(f), atBegin(f));
    const QString total = QStringLiteral("COALESCE(l.AllMoney + l.AllMoneyBefore, 0)");
    sql.fromBegin = QStringLiteral("(%1 - (%2))").arg(total, atBegin(Field::AllMoney));
    sql.afterEnd = QStringLiteral("(%1 - (%2))").arg(total, atAfter(Field::AllMoney));
    return sql;
}

} // namespace vadu::reports
