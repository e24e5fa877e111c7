/*
 * Builds per-item SQL over the item day sums and reads the result into a ReportTable, rounding
 * every summed value to the cent.
 */
#include "reports/procedures/ItemSales.h"

#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"

namespace vadu::reports {

QString netAmountOfLine() {
    return QStringLiteral("CASE WHEN d.isGive = 'n' THEN d.MoneyTotal ELSE 0 END");
}

ReportTable itemSums(const QDate& begin, const QDate& end, const QStringList& sums,
                     const QString& conditions, QVariantMap binds, const QString& having) {
    ReportTable table;
    table.columns = QStringList{QStringLiteral("OrderID"), QStringLiteral("ItemCode"),
                                QStringLiteral("ItemName")};
    QStringList aliases;
    for (const QString& s : sums)
        aliases << s.section(QStringLiteral(" AS "), -1).trimmed();
    table.columns << aliases;
    // An inverted range still returns the header columns, with no rows and no query run.
    if (begin > end)
        return table;
    // The day sums are summed per item first; the items' names join the few result rows.
    const QString sql =
        QStringLiteral("SELECT i.OrderID, t.ItemCode, i.ItemName, t.%1 FROM (SELECT s.ItemCode, "
                       "%2 FROM SY_ItemDaySum s WHERE %5%3 GROUP BY s.ItemCode%4) t LEFT JOIN "
                       "Sp_ItemDetail i ON "
                       "i.ItemCode = t.ItemCode ORDER BY COALESCE(i.OrderID, 0), t.ItemCode")
            .arg(aliases.join(QStringLiteral(", t.")), sums.join(QStringLiteral(", ")), conditions,
                 having.isEmpty() ? QString() : QStringLiteral(" HAVING ") + having,
                 checkoutDays(begin, end, binds));
    // The day condition comes before `conditions`, so each of those must start with " AND ".
    // checkoutDays binds sumBeg and sumEnd into this copy of binds only.
    db::Sql q(sql);
    q.bind(binds).exec();
    while (q.next()) {
        // An item missing from Sp_ItemDetail reads as OrderID 0 with an empty name, the same place
        // the COALESCE gives it in the ORDER BY.
        QVariantList row{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        for (int i = 0; i < aliases.size(); ++i)
            row << moneyOf(q.value(3 + i));
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
