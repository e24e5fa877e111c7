#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ItemSales.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "stock/rules/Cents.h"

#include <map>

namespace vadu::reports {

namespace {

// One row per item with sales in the range and one column ItemMoney<n> per day (1 for the
// begin date) of `measure`, a column of the checkouts' item day sums (alias `s`): the few rows
// of each day's sums, grouped by day and item, turned into day columns here. (Grouping the
// month's bill lines themselves read every line checked out in it.) Grouped in the order of
// the day-and-item index, the sums come from it without a sort.
ReportTable itemsByDay(const QDate& begin, const QDate& end, const QString& measure) {
    ReportTable table;
    table.columns = QStringList{QStringLiteral("OrderID"), QStringLiteral("ItemCode"),
                                QStringLiteral("ItemName")};
    if (begin > end)
        return table;
    const int days = int(begin.daysTo(end)) + 1;
    for (int n = 1; n <= days; ++n)
        table.columns << QStringLiteral("ItemMoney%1").arg(n);

    ReadSnapshot snapshot;
    QVariantMap binds;
    db::Sql q(QStringLiteral("SELECT i.OrderID, t.ItemCode, i.ItemName, t.CheckDate, t.Amount FROM "
                             "(SELECT s.ItemCode, s.CheckDate, SUM(%1) AS Amount FROM "
                             "SY_ItemDaySum s WHERE %2 GROUP BY s.CheckDate, s.ItemCode) t LEFT "
                             "JOIN Sp_ItemDetail i ON i.ItemCode = t.ItemCode")
                  .arg(measure, checkoutDays(begin, end, binds)));
    q.bind(binds).exec();
    std::map<std::pair<int, QString>, QVariantList> rows;
    while (q.next()) {
        const int order = q.value(0).toInt();
        const QString code = q.value(1).toString();
        auto& row = rows[{order, code}];
        if (row.isEmpty()) {
            row = QVariantList{order, code, q.value(2).toString()};
            for (int n = 0; n < days; ++n)
                row << 0.0;
        }
        const qint64 offset = begin.daysTo(db::readDate(q.value(3)));
        if (offset >= 0 && offset < days)
            row[3 + int(offset)] = stock::roundCents(q.value(4).toDouble());
    }
    for (auto& [key, row] : rows)
        table.rows.push_back(std::move(row));
    return table;
}

} // namespace

ReportTable pro_YYDuiBiFx(const QDate& begin, const QDate& end) {
    return itemsByDay(begin, end, QStringLiteral("s.NetMoney"));
}

ReportTable pro_XMXSDuiBiFx(const QDate& begin, const QDate& end, const QString& measure) {
    const QString m = measure.trimmed();
    if (m == QLatin1String("1"))
        return itemsByDay(begin, end, QStringLiteral("s.ListMoney"));
    if (m == QLatin1String("2"))
        return itemsByDay(begin, end, QStringLiteral("s.NetMoney"));
    return itemsByDay(begin, end, QStringLiteral("s.number"));
}

} // namespace vadu::reports
