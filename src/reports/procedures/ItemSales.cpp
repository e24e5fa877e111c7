#include "reports/procedures/ItemSales.h"

#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"

namespace vadu::reports {

QString netAmountOfLine() {
    return QStringLiteral("CASE WHEN d.isGive = 'n' THEN d.MoneyTotal ELSE 0 END");
}

ReportTable itemSums(const QDate& begin, const QDate& end, const QStringList& sums,
                     const QString& conditions, QVariantMap binds) {
    ReportTable table;
    table.columns = QStringList{QStringLiteral("OrderID"), QStringLiteral("ItemCode"),
                                QStringLiteral("ItemName")};
    QStringList aliases;
    for (const QString& s : sums)
        aliases << s.section(QStringLiteral(" AS "), -1).trimmed();
    table.columns << aliases;
    if (begin > end)
        return table;
    // The lines are summed per item first; the items' names join the few result rows.
    const QString sql =
        QStringLiteral("SELECT i.OrderID, t.ItemCode, i.ItemName, t.%1 FROM (SELECT d.ItemCode, "
                       "%2 FROM SY_CheckOrder c JOIN SY_OrderDetail d ON %3 WHERE %4%5 GROUP BY "
                       "d.ItemCode) t LEFT JOIN Sp_ItemDetail i ON i.ItemCode = t.ItemCode ORDER "
                       "BY COALESCE(i.OrderID, 0), t.ItemCode")
            .arg(aliases.join(QStringLiteral(", t.")), sums.join(QStringLiteral(", ")),
                 countedLines(), checkoutsIn(begin, end, binds), conditions);
    db::Sql q(sql);
    q.bind(binds).exec();
    while (q.next()) {
        QVariantList row{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        for (int i = 0; i < aliases.size(); ++i)
            row << moneyOf(q.value(3 + i));
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
