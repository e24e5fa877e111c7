#include "orderdesk/checkout/CheckoutDaySums.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <QStringList>

namespace vadu::orderdesk {

namespace {

// One table of day sums: its key after the day, shift and cashier, and its summed columns with
// the aggregate that fills each (over head c, payment row p, line d).
struct DaySumTable {
    const char* table;
    const char* key;      // the further key column, or nullptr
    const char* keyValue; // its expression
    const char* from;     // what is read after the head `c`
    QList<std::pair<QString, QString>> sums;
};

QString sumOf(const char* expression) {
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(QLatin1String(expression));
}

const QList<DaySumTable>& tables() {
    static const QList<DaySumTable> all{
        {"SY_CheckDaySum",
         nullptr,
         nullptr,
         "",
         {{QStringLiteral("Checkouts"), QStringLiteral("COUNT(*)")},
          {QStringLiteral("ItemMoney"), sumOf("c.ItemMoney")},
          {QStringLiteral("ItemMoneyisGive"), sumOf("c.ItemMoneyisGive")},
          {QStringLiteral("ItemDiscountMoney"), sumOf("c.ItemDiscountMoney")},
          {QStringLiteral("HWFTotal"), sumOf("c.HWFTotal")},
          {QStringLiteral("TotalMoney"), sumOf("c.TotalMoney")},
          {QStringLiteral("TotalMoneyTotalDiscountMoney"), sumOf("c.TotalMoneyTotalDiscountMoney")},
          {QStringLiteral("LtGiveMoney"), sumOf("c.LtGiveMoney")},
          {QStringLiteral("RealMoney"), sumOf("c.RealMoney")},
          {QStringLiteral("YaJiMoney"), sumOf("c.YaJiMoney")}}},
        {"SY_PayDaySum",
         "CheckoutTypeCode",
         "p.CheckoutTypeCode",
         " JOIN SY_CheckDetail p ON p.vouCode = c.vouCode",
         {{QStringLiteral("CheckoutMoney"), sumOf("p.CheckoutMoney")}}},
        {"SY_ItemDaySum",
         "ItemCode",
         "COALESCE(d.ItemCode, '')",
         " JOIN SY_OrderDetail d ON d.ckvouCode = c.vouCode AND d.isCancel = 'n'",
         {{QStringLiteral("number"), sumOf("d.number")},
          {QStringLiteral("ListMoney"), sumOf("d.number * d.Itemprice")},
          {QStringLiteral("NetMoney"),
           sumOf("CASE WHEN d.isGive = 'n' THEN d.MoneyTotal ELSE 0 END")},
          {QStringLiteral("SaleLines"), sumOf("CASE WHEN d.isGive = 'n' THEN 1 ELSE 0 END")}}},
    };
    return all;
}

// The key columns of `t`: the day, shift and cashier, then its own.
QStringList keyColumns(const DaySumTable& t) {
    QStringList columns{QStringLiteral("CheckDate"), QStringLiteral("BanCiCode"),
                        QStringLiteral("CheckOutUser")};
    if (t.key)
        columns << QLatin1String(t.key);
    return columns;
}

// INSERT ... SELECT of the sums of `t` over the checked-out heads that `where` selects, in key
// order.
QString insertSums(const DaySumTable& t, const QString& where) {
    QStringList keys{db::Database::dialect().dayOf(QStringLiteral("c.CheckOutDateTime")),
                     QStringLiteral("COALESCE(c.BanCiCode, '')"),
                     QStringLiteral("COALESCE(c.CheckOutUser, '')")};
    if (t.key)
        keys << QLatin1String(t.keyValue);
    QStringList columns = keyColumns(t);
    QStringList values = keys;
    for (const auto& [column, aggregate] : t.sums) {
        columns << column;
        values << aggregate;
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM SY_CheckOrder c%4 WHERE "
                          "c.isCheckOut = 'y'%5 GROUP BY %6 ORDER BY %6")
        .arg(QLatin1String(t.table), columns.join(QStringLiteral(", ")),
             values.join(QStringLiteral(", ")), QLatin1String(t.from), where,
             keys.join(QStringLiteral(", ")));
}

} // namespace

void addCheckoutToDaySums(const QString& checkoutNo) {
    for (const DaySumTable& t : tables()) {
        QStringList added;
        for (const auto& sum : t.sums)
            added << QStringLiteral("%2 = %1.%2 + excluded.%2")
                         .arg(QLatin1String(t.table), sum.first);
        db::execute(insertSums(t, QStringLiteral(" AND c.vouCode = :v")) +
                        QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                            .arg(keyColumns(t).join(QStringLiteral(", ")),
                                 added.join(QStringLiteral(", "))),
                    {{QStringLiteral("v"), checkoutNo}});
    }
}

void rebuildCheckoutDaySums() {
    for (const DaySumTable& t : tables()) {
        db::execute(QStringLiteral("DELETE FROM ") + QLatin1String(t.table));
        db::execute(insertSums(t, {}));
    }
}

} // namespace vadu::orderdesk
