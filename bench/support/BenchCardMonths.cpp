/*
 * Builds and writes the HY_CardioMonth rows that the benchmarks start from and compare against.
 * cardMonthsUpTo rebuilds the month figures from the ledger. In one transaction it then gives each
 * card whose latest row lies in an earlier month a new row for the month of `today`, carrying the
 * old totals into its Before columns, and moves the latest flag onto that row. openCardMonths adds
 * a zeroed latest row for each member that has no row yet. bareCardMonth is the hand-written
 * update that is timed against the ledger writer, and it needs the card's latest row to be of
 * today's month.
 */
#include "support/BenchCardMonths.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/services/CardLedgerMonths.h"

#include <QStringList>

namespace vadu::bench {

void cardMonthsUpTo(const QDate& today) {
    // The rebuild and both statements below are committed together, so no card is left with a
    // carried row that still lacks its latest flag.
    db::Transaction tx;
    rebuildCardLedgerMonths();
    const QStringList before = cardMonthColumns(QStringLiteral("Before"));
    QStringList carried;
    for (const QString& column : cardMonthColumns())
        carried << QStringLiteral("%1 + %1Before").arg(column);
    const QVariantMap month{{QStringLiteral("m"), db::toDbDate(monthOf(today))}};
    // Only a latest row from before the month is copied, so a card already at the month gets no
    // second row. The copies are flagged 'n' so that the source rows stay the only latest ones
    // until the update below.
    db::execute(QStringLiteral("INSERT INTO HY_CardioMonth (Month, CardCode, isLast, %1) SELECT "
                               ":m, CardCode, 'n', %2 FROM HY_CardioMonth WHERE isLast = 'y' AND "
                               "Month < :m")
                    .arg(before.join(QStringLiteral(", ")), carried.join(QStringLiteral(", "))),
                month);
    // For each card with a row in the month, the new row becomes 'y' and its former latest row
    // 'n'. The last condition keeps every other earlier row of the card out of the update.
    db::execute(QStringLiteral("UPDATE HY_CardioMonth SET isLast = CASE WHEN Month = :m THEN 'y' "
                               "ELSE 'n' END WHERE CardCode IN (SELECT CardCode FROM "
                               "HY_CardioMonth WHERE Month = :m) AND (isLast = 'y' OR Month = "
                               ":m)"),
                month);
    tx.commit();
}

void openCardMonths(const QDate& today) {
    // Both the figures and their Before columns start at zero. With three columns in all, the
    // repeated text is ", 0, 0, 0", following the 'y'.
    const QStringList columns = cardMonthColumns() + cardMonthColumns(QStringLiteral("Before"));
    // A member with a month row of any month is skipped, so running this twice adds nothing the
    // second time.
    db::execute(QStringLiteral("INSERT INTO HY_CardioMonth (Month, CardCode, isLast, %1) SELECT "
                               ":m, CardCode, 'y'%2 FROM HY_Member m WHERE NOT EXISTS (SELECT 1 "
                               "FROM HY_CardioMonth x WHERE x.CardCode = m.CardCode)")
                    .arg(columns.join(QStringLiteral(", ")),
                         QStringLiteral(", 0").repeated(columns.size())),
                {{QStringLiteral("m"), db::toDbDate(monthOf(today))}});
}

void bareCardMonth(const QString& card, const QDate& today, const QString& billNo, double addMoney,
                   double zsMoney) {
    CardMovementSums add;
    // The movement's sums are worked out as for one ledger row of kind `billNo`, so the bound
    // amounts match what the ledger writer adds.
    add.addRow(billNo, addMoney, zsMoney);
    // The amounts summed to whole cents in the statement, as the ledger writer does.
    static const QString update =
        QStringLiteral("UPDATE HY_CardioMonth SET CzRows = CzRows + :cr, CzMoney = %1, CzGift = "
                       "%2, ZzMoney = %3, XfRows = XfRows + :xr, XfMoney = %4, AllMoney = %5 "
                       "WHERE Month = :m AND CardCode = :c AND isLast = 'y'")
            .arg(db::centsAdded(QStringLiteral("CzMoney"), QStringLiteral(":cm")),
                 db::centsAdded(QStringLiteral("CzGift"), QStringLiteral(":cg")),
                 db::centsAdded(QStringLiteral("ZzMoney"), QStringLiteral(":zz")),
                 db::centsAdded(QStringLiteral("XfMoney"), QStringLiteral(":xm")),
                 db::centsAdded(QStringLiteral("AllMoney"), QStringLiteral(":am")));
    // The row counts are bound as integers. The WHERE matches only a latest row of today's month,
    // so a card whose latest row is older is left unchanged.
    db::execute(update, {{QStringLiteral("cr"), qint64(add[CardMovementSums::CzRows])},
                         {QStringLiteral("cm"), add[CardMovementSums::CzMoney]},
                         {QStringLiteral("cg"), add[CardMovementSums::CzGift]},
                         {QStringLiteral("zz"), add[CardMovementSums::ZzMoney]},
                         {QStringLiteral("xr"), qint64(add[CardMovementSums::XfRows])},
                         {QStringLiteral("xm"), add[CardMovementSums::XfMoney]},
                         {QStringLiteral("am"), add[CardMovementSums::AllMoney]},
                         {QStringLiteral("m"), db::toDbDate(monthOf(today))},
                         {QStringLiteral("c"), card}});
}

} // namespace vadu::bench
