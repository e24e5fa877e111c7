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
// begin date): a single query grouped by item and day, turned into day columns here.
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
    const QString day = db::Database::dialect().dayOf(QStringLiteral("c.CheckOutDateTime"));
    db::Sql q(QStringLiteral("SELECT i.OrderID, t.ItemCode, i.ItemName, t.CheckDay, t.Amount FROM "
                             "(SELECT d.ItemCode, %1 AS CheckDay, SUM(%2) AS Amount FROM "
                             "SY_CheckOrder c JOIN SY_OrderDetail d ON %3 WHERE %4 GROUP BY "
                             "d.ItemCode, %1) t LEFT JOIN Sp_ItemDetail i ON i.ItemCode = "
                             "t.ItemCode")
                  .arg(day, measure, countedLines(), checkoutsIn(begin, end, binds)));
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
    return itemsByDay(begin, end, netAmountOfLine());
}

ReportTable pro_XMXSDuiBiFx(const QDate& begin, const QDate& end, const QString& measure) {
    const QString m = measure.trimmed();
    if (m == QLatin1String("1"))
        return itemsByDay(begin, end, QStringLiteral("d.number * d.Itemprice"));
    if (m == QLatin1String("2"))
        return itemsByDay(begin, end, netAmountOfLine());
    return itemsByDay(begin, end, QStringLiteral("d.number"));
}

} // namespace vadu::reports
