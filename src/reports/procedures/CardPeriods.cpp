#include "reports/procedures/CardPeriods.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"

#include <QStringList>

namespace vadu::reports {

namespace {

using Figures = QHash<QString, CardMovementSums>;

// " AND <alias>CardCode = :card" when the report asks for one card.
QString oneCard(const QString& alias, const QString& cardCode, QVariantMap& binds) {
    return exactCode(alias + QStringLiteral("CardCode"), cardCode, QStringLiteral("card"), binds);
}

QString columnList(const QString& suffix) {
    QStringList columns;
    for (const char* c : cardMonthColumns())
        columns << QString::fromLatin1(c) + suffix;
    return columns.join(QStringLiteral(", "));
}

CardMovementSums readSums(const db::Sql& q, int first) {
    CardMovementSums s;
    for (size_t i = 0; i < s.v.size(); ++i)
        s.v[i] = q.value(first + int(i)).toDouble();
    return s;
}

// Each card's latest month and its figures up to now (the month's and all before it).
struct Latest {
    QDate month;
    CardMovementSums total;
};

QHash<QString, Latest> latestMonths(const QString& cardCode) {
    QVariantMap binds;
    const QString card = oneCard(QString(), cardCode, binds);
    db::Sql q(QStringLiteral("SELECT CardCode, Month, %1, %2 FROM HY_CardioMonth WHERE isLast = "
                             "'y'%3")
                  .arg(columnList(QString()), columnList(QStringLiteral("Before")), card));
    q.bind(binds).exec();
    QHash<QString, Latest> latest;
    latest.reserve(1024);
    while (q.next()) {
        Latest l{db::readDate(q.value(1)), readSums(q, 2)};
        l.total += readSums(q, 2 + CardMovementSums::FieldCount);
        latest.insert(q.value(0).toString(), l);
    }
    return latest;
}

// The figures before `month` of the cards that have a row for it.
Figures beforeMonth(const QDate& month, const QString& cardCode) {
    QVariantMap binds{{QStringLiteral("m"), db::toDbDate(month)}};
    const QString card = oneCard(QString(), cardCode, binds);
    db::Sql q(QStringLiteral("SELECT CardCode, %1 FROM HY_CardioMonth WHERE Month = :m%2")
                  .arg(columnList(QStringLiteral("Before")), card));
    q.bind(binds).exec();
    Figures figures;
    figures.reserve(1024);
    while (q.next())
        figures.insert(q.value(0).toString(), readSums(q, 1));
    return figures;
}

// Adds the ledger rows from `from` up to the day before `to` to each card's figures.
void addLedgerRows(Figures& figures, const QDate& from, const QDate& to, const QString& cardCode) {
    if (from >= to)
        return;
    QVariantMap binds{{QStringLiteral("f"), db::toDbDate(from)},
                      {QStringLiteral("t"), db::toDbDate(to)}};
    const QString card = oneCard(QStringLiteral("a."), cardCode, binds);
    db::Sql q(QStringLiteral("SELECT a.CardCode, %1 FROM HY_Cardio a WHERE a.vouDate >= :f AND "
                             "a.vouDate < :t%2 GROUP BY a.CardCode")
                  .arg(cardMovementSumsSql(QStringLiteral("a.")).join(QStringLiteral(", ")), card));
    q.bind(binds).exec();
    while (q.next())
        figures[q.value(0).toString()] += readSums(q, 1);
}

// A card's figures before `day` whose month `month` has no row of the card: all of them when
// its latest month is earlier, none when its first month is later.
CardMovementSums figuresWithout(const Latest& latest, const QDate& month) {
    return latest.month < month ? latest.total : CardMovementSums{};
}

} // namespace

QHash<QString, CardPeriod> cardPeriods(const QDate& begin, const QDate& end,
                                       const QString& cardCode) {
    const QDate after = end.addDays(1);
    const QDate beginMonth = monthOf(begin);
    const QDate afterMonth = monthOf(after);
    const QHash<QString, Latest> latest = latestMonths(cardCode);

    Figures atBegin = beforeMonth(beginMonth, cardCode);
    addLedgerRows(atBegin, beginMonth, begin, cardCode);
    Figures atAfter;
    if (afterMonth == beginMonth) {
        // One month: the end's figures are the begin's and the rows in between.
        atAfter = atBegin;
        addLedgerRows(atAfter, begin, after, cardCode);
    } else {
        atAfter = beforeMonth(afterMonth, cardCode);
        addLedgerRows(atAfter, afterMonth, after, cardCode);
    }

    QHash<QString, CardPeriod> periods;
    periods.reserve(latest.size());
    for (auto it = latest.constBegin(); it != latest.constEnd(); ++it) {
        const auto b = atBegin.constFind(it.key());
        const auto a = atAfter.constFind(it.key());
        const CardMovementSums before =
            b == atBegin.constEnd() ? figuresWithout(*it, beginMonth) : *b;
        const CardMovementSums through =
            a == atAfter.constEnd() ? figuresWithout(*it, afterMonth) : *a;
        const double total = it->total[CardMovementSums::AllMoney];
        periods.insert(it.key(),
                       CardPeriod{through - before, total - before[CardMovementSums::AllMoney],
                                  total - through[CardMovementSums::AllMoney]});
    }
    return periods;
}

} // namespace vadu::reports
