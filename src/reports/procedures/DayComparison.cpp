#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ItemSales.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "stock/rules/Cents.h"

#include <QHash>
#include <algorithm>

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
    // The items' order and name, read once each rather than joined to every day sum: a
    // month's sums are thousands of rows for a few thousand items. An item no longer in the
    // table shows under order 0 without a name, as the join would show it.
    QHash<QString, std::pair<int, QString>> items;
    {
        db::Sql q(QStringLiteral("SELECT ItemCode, OrderID, ItemName FROM Sp_ItemDetail"));
        q.exec();
        while (q.next())
            items.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toString()});
    }
    QVariantMap binds;
    db::Sql q(QStringLiteral("SELECT s.ItemCode, s.CheckDate, SUM(%1) FROM SY_ItemDaySum s WHERE "
                             "%2 GROUP BY s.CheckDate, s.ItemCode")
                  .arg(measure, checkoutDays(begin, end, binds)));
    q.bind(binds).exec();
    std::vector<QVariantList> rows;
    QHash<QString, size_t> rowOfItem;
    while (q.next()) {
        const QString code = q.value(0).toString();
        auto known = rowOfItem.find(code);
        if (known == rowOfItem.end()) {
            const auto item = items.value(code);
            QVariantList row{item.first, code, item.second};
            for (int n = 0; n < days; ++n)
                row << 0.0;
            known = rowOfItem.insert(code, rows.size());
            rows.push_back(std::move(row));
        }
        const qint64 offset = begin.daysTo(db::readDate(q.value(1)));
        if (offset >= 0 && offset < days)
            rows[*known][3 + int(offset)] = stock::roundCents(q.value(2).toDouble());
    }
    // In the order of OrderID and code.
    std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        const int orderA = a[0].toInt();
        const int orderB = b[0].toInt();
        return orderA != orderB ? orderA < orderB : a[1].toString() < b[1].toString();
    });
    table.rows = std::move(rows);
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
