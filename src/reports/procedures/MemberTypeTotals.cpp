#include "reports/procedures/MemberTypeTotals.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"

namespace vadu::reports {

namespace {

QString sumsOf(const QStringList& sums) {
    QString sql;
    for (const QString& s : sums)
        sql += QStringLiteral(", SUM(%1)").arg(s);
    return sql;
}

} // namespace

TypeTotals memberTypeTotals(const QStringList& sums, const QString& conditions,
                            const QVariantMap& binds) {
    const size_t figures = size_t(sums.size()) + 1;
    TypeTotals totals;
    const auto entry = [&](const QString& type) -> std::array<std::vector<double>, 2>& {
        auto& both = totals[type];
        for (auto& side : both)
            side.resize(figures);
        return both;
    };
    // Every member of the conditions, counted as registered before the range.
    db::Sql all(QStringLiteral("SELECT m.CardTypeCode, COUNT(*)%1 FROM HY_Member m WHERE 1 = 1%2 "
                               "GROUP BY m.CardTypeCode")
                    .arg(sumsOf(sums), conditions));
    all.bind(binds).exec();
    while (all.next()) {
        std::vector<double>& old = entry(all.value(0).toString())[1];
        for (size_t i = 0; i < figures; ++i)
            old[i] = all.value(1 + int(i)).toDouble();
    }
    // Those registered from the begin date on: the range's new members, and the later ones,
    // who do not count.
    db::Sql later(QStringLiteral("SELECT m.CardTypeCode, CASE WHEN m.CreateDateTime < :et THEN 0 "
                                 "ELSE 1 END, COUNT(*)%1 FROM HY_Member m WHERE m.CreateDateTime "
                                 ">= :bt%2 GROUP BY 1, 2")
                      .arg(sumsOf(sums), conditions));
    later.bind(binds).exec();
    while (later.next()) {
        auto& both = entry(later.value(0).toString());
        const bool isNew = later.value(1).toInt() == 0;
        for (size_t i = 0; i < figures; ++i) {
            const double v = later.value(2 + int(i)).toDouble();
            both[1][i] -= v;
            if (isNew)
                both[0][i] += v;
        }
    }
    return totals;
}

double memberCount(const TypeTotals& totals) {
    double n = 0;
    for (const auto& both : totals)
        n += both[0][0] + both[1][0];
    return n;
}

QString perCardMembers(const QString& perCard, const QString& where, bool fewCards) {
    if (fewCards && !db::Database::dialect().isSqlite())
        // OFFSET 0 keeps the planner from turning the lookup into a join of its own choosing.
        return QStringLiteral(" FROM (%1) x CROSS JOIN LATERAL (SELECT * FROM HY_Member m WHERE "
                              "m.CardCode = x.CardCode AND %2 OFFSET 0) m")
            .arg(perCard, where);
    return QStringLiteral(" FROM (%1) x JOIN HY_Member m ON m.CardCode = x.CardCode WHERE %2")
        .arg(perCard, where);
}

bool ledgerRowsAtMost(qint64 limit, const QString& from, const QString& to, const QString& oneCard,
                      const QVariantMap& binds) {
    // The day index, unless one card's rows are asked for (SQLite's choice otherwise walks the
    // card index over every row).
    const QString byDay =
        oneCard.isEmpty() ? db::Database::dialect().indexedBy(QStringLiteral("IX_HY_Cardio_Date"))
                          : QString();
    const QString upTo = to.isEmpty() ? QString() : QStringLiteral(" AND a.vouDate <= :%1").arg(to);
    db::Sql q(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM HY_Cardio a%1 WHERE a.vouDate >= "
                             ":%2%3%4 LIMIT %5) c")
                  .arg(byDay, from, upTo, oneCard)
                  .arg(limit + 1));
    q.bind(binds).exec();
    return !q.next() || q.value(0).toLongLong() <= limit;
}

} // namespace vadu::reports
