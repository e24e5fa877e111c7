#include "orderdesk/checkout/CheckoutDaySums.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <QStringList>
#include <optional>

namespace vadu::orderdesk {

namespace {

// One summed column of a day-sum table: the aggregate that fills it (over head c, payment
// row p, line d), and whether it holds an amount, summed and added to in whole cents.
struct DaySum {
    QString column;
    QString aggregate;
    bool amount = false;
    std::optional<db::ColumnKind> kind; // a kinded column other than an amount
};

// One table of day sums: its key after the day, shift and cashier, and its summed columns.
struct DaySumTable {
    const char* table;
    const char* key;      // the further key column, or nullptr
    const char* keyValue; // its expression
    const char* from;     // what is read after the head `c`
    QList<DaySum> sums;
};

// What a counted line adds to its item's net amount: nothing when given free.
const char* const kNetMoney = "CASE WHEN d.isGive = 'n' THEN d.MoneyTotal ELSE 0 END";

QString sumOf(const char* expression) {
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(QLatin1String(expression));
}

// A count's sum, added to as it is.
DaySum plainSum(const char* column, const QString& aggregate) {
    return {QLatin1String(column), aggregate, false};
}

// A quantity's sum, taken to the quantity's decimals when summed and when added to: a day of
// 0.1s sums to 3545.6, not 3545.5999999999958.
DaySum quantitySum(const char* column, const char* expression) {
    return {QLatin1String(column), db::kindOf(db::ColumnKind::Quantity, sumOf(expression)), false,
            db::ColumnKind::Quantity};
}

// An amount's sum in whole cents: ten checkouts of 0.10 come to 1.00.
DaySum amountSum(const char* column, const char* expression) {
    return {QLatin1String(column), db::centsOf(sumOf(expression)), true};
}

const QList<DaySumTable>& tables() {
    static const QList<DaySumTable> all{
        {"SY_CheckDaySum",
         nullptr,
         nullptr,
         "",
         {plainSum("Checkouts", QStringLiteral("COUNT(*)")), amountSum("ItemMoney", "c.ItemMoney"),
          amountSum("ItemMoneyisGive", "c.ItemMoneyisGive"),
          amountSum("ItemDiscountMoney", "c.ItemDiscountMoney"),
          amountSum("HWFTotal", "c.HWFTotal"), amountSum("TotalMoney", "c.TotalMoney"),
          amountSum("TotalMoneyTotalDiscountMoney", "c.TotalMoneyTotalDiscountMoney"),
          amountSum("LtGiveMoney", "c.LtGiveMoney"), amountSum("RealMoney", "c.RealMoney"),
          amountSum("YaJiMoney", "c.YaJiMoney")}},
        {"SY_PayDaySum",
         "CheckoutTypeCode",
         "p.CheckoutTypeCode",
         " JOIN SY_CheckDetail p ON p.vouCode = c.vouCode",
         {amountSum("CheckoutMoney", "p.CheckoutMoney")}},
        {"SY_ItemDaySum",
         "ItemCode",
         "COALESCE(d.ItemCode, '')",
         " JOIN SY_OrderDetail d ON d.ckvouCode = c.vouCode AND d.isCancel = 'n'",
         {quantitySum("number", "d.number"), amountSum("ListMoney", "d.number * d.Itemprice"),
          amountSum("NetMoney", kNetMoney),
          plainSum("SaleLines", sumOf("CASE WHEN d.isGive = 'n' THEN 1 ELSE 0 END"))}},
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
    for (const DaySum& sum : t.sums) {
        columns << sum.column;
        values << sum.aggregate;
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM SY_CheckOrder c%4 WHERE "
                          "c.isCheckOut = 'y'%5 GROUP BY %6 ORDER BY %6")
        .arg(QLatin1String(t.table), columns.join(QStringLiteral(", ")),
             values.join(QStringLiteral(", ")), QLatin1String(t.from), where,
             keys.join(QStringLiteral(", ")));
}

// Adds the counted lines of checkout `checkoutNo` to its month's item sums, in key order.
void addCheckoutToItemMonths(const QString& checkoutNo) {
    const db::Dialect& dialect = db::Database::dialect();
    const QString month = dialect.monthStartOf(dialect.dayOf(QStringLiteral("c.CheckOutDateTime")));
    const QString keys = month + QStringLiteral(", COALESCE(d.ItemCode, '')");
    db::execute(
        QStringLiteral("INSERT INTO SY_ItemMonthSum (CheckMonth, ItemCode, NetMoney) SELECT %1, "
                       "%2 FROM SY_CheckOrder c JOIN SY_OrderDetail d ON d.ckvouCode = c.vouCode "
                       "AND d.isCancel = 'n' WHERE c.isCheckOut = 'y' AND c.vouCode = :v GROUP BY "
                       "%1 ORDER BY %1 ON CONFLICT (CheckMonth, ItemCode) DO UPDATE SET NetMoney "
                       "= %3")
            .arg(keys, db::centsOf(sumOf(kNetMoney)),
                 db::centsAdded(QStringLiteral("SY_ItemMonthSum.NetMoney"),
                                QStringLiteral("excluded.NetMoney"))),
        {{QStringLiteral("v"), checkoutNo}});
}

} // namespace

void addCheckoutToDaySums(const QString& checkoutNo) {
    for (const DaySumTable& t : tables()) {
        QStringList added;
        for (const DaySum& sum : t.sums) {
            const QString stored = QLatin1String(t.table) + QLatin1Char('.') + sum.column;
            const QString more = QStringLiteral("excluded.") + sum.column;
            QString value;
            if (sum.amount)
                value = db::centsAdded(stored, more);
            else if (sum.kind)
                value = db::kindAdded(*sum.kind, stored, more);
            else
                value = QStringLiteral("%1 + %2").arg(stored, more);
            added << sum.column + QStringLiteral(" = ") + value;
        }
        db::execute(insertSums(t, QStringLiteral(" AND c.vouCode = :v")) +
                        QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                            .arg(keyColumns(t).join(QStringLiteral(", ")),
                                 added.join(QStringLiteral(", "))),
                    {{QStringLiteral("v"), checkoutNo}});
    }
    addCheckoutToItemMonths(checkoutNo);
}

void rebuildCheckoutDayTables() {
    for (const DaySumTable& t : tables()) {
        db::execute(QStringLiteral("DELETE FROM ") + QLatin1String(t.table));
        db::execute(insertSums(t, {}));
    }
}

void rebuildItemMonthSums() {
    const QString month = db::Database::dialect().monthStartOf(QStringLiteral("s.CheckDate"));
    db::execute(QStringLiteral("DELETE FROM SY_ItemMonthSum"));
    db::execute(QStringLiteral("INSERT INTO SY_ItemMonthSum (CheckMonth, ItemCode, NetMoney) "
                               "SELECT %1, s.ItemCode, %2 FROM SY_ItemDaySum s GROUP BY %1, "
                               "s.ItemCode ORDER BY %1, s.ItemCode")
                    .arg(month, db::centsOf(QStringLiteral("SUM(s.NetMoney)"))));
}

void rebuildCheckoutDaySums() {
    rebuildCheckoutDayTables();
    rebuildItemMonthSums();
}

} // namespace vadu::orderdesk
