/*
 * Builds a two-sided trial balance for a range of checkout days. The debit half lists the money
 * taken per payment type, followed by five fixed rows: deposit deduction, gifts, item discount,
 * total discount and rounding off. The credit half lists the list price of what was sold per item
 * type, followed by the service charge. All three queries share the day condition and binds from
 * checkoutDays. Each output row pairs the i-th debit entry with the i-th credit entry.
 */
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"

#include <algorithm>

namespace vadu::reports {

namespace {

// One line of one side: a code, its display name and its summed money.
struct Entry {
    QString code;
    QString name;
    double money = 0;
};

} // namespace

ReportTable Pro_CWSSPH(const QDate& begin, const QDate& end) {
    ReportTable table;
    table.columns = QStringList{QStringLiteral("ID"),          QStringLiteral("ItemCode"),
                                QStringLiteral("ItemName"),    QStringLiteral("ItemMoney"),
                                QStringLiteral("DF_ID"),       QStringLiteral("DF_ItemCode"),
                                QStringLiteral("DF_ItemName"), QStringLiteral("DF_ItemMoney")};
    // A reversed range yields the columns with no rows, and no query runs.
    if (begin > end)
        return table;

    // Kept alive until the function returns, so all three queries run while it exists.
    ReadSnapshot snapshot;
    QVariantMap binds;
    // checkoutDays fills binds and returns the condition text; the same text and binds go into
    // every query below.
    const QString where = checkoutDays(begin, end, binds);
    std::vector<Entry> debit;
    std::vector<Entry> credit;

    // Debit: the money taken per payment type, then what settled the rest of the bills.
    db::Sql payments(
        QStringLiteral("SELECT t.CheckoutTypeCode, k.CheckoutTypeName, t.Money FROM (SELECT "
                       "s.CheckoutTypeCode, SUM(s.CheckoutMoney) AS Money FROM SY_PayDaySum s "
                       "WHERE %1 GROUP BY s.CheckoutTypeCode) t LEFT JOIN Sys_CheckoutType k ON "
                       "k.CheckoutTypeCode = t.CheckoutTypeCode ORDER BY COALESCE(k.OrderID, 0), "
                       "t.CheckoutTypeCode")
            .arg(where));
    // Payment types are ordered by their OrderID, which counts as 0 when the code has no
    // Sys_CheckoutType row, then by code. A code without a type row comes back with an empty name.
    payments.bind(binds).exec();
    while (payments.next())
        debit.push_back({payments.value(0).toString(), payments.value(1).toString(),
                         moneyOf(payments.value(2))});
    db::Sql heads(
        QStringLiteral("SELECT SUM(s.YaJiMoney), SUM(s.ItemMoneyisGive), "
                       "SUM(s.ItemDiscountMoney), SUM(s.TotalMoneyTotalDiscountMoney), "
                       "SUM(s.LtGiveMoney), SUM(s.HWFTotal) FROM SY_CheckDaySum s WHERE %1")
            .arg(where));
    heads.bind(binds).exec();
    // An aggregate without GROUP BY yields one row even when no day matches, so next() always
    // lands on it.
    heads.next();
    debit.push_back({QStringLiteral("YJDK"), QStringLiteral("押金抵扣"), moneyOf(heads.value(0))});
    debit.push_back({QStringLiteral("ZS"), QStringLiteral("赠送"), moneyOf(heads.value(1))});
    debit.push_back({QStringLiteral("XMZK"), QStringLiteral("项目折扣"), moneyOf(heads.value(2))});
    debit.push_back({QStringLiteral("ZEZK"), QStringLiteral("总额折扣"), moneyOf(heads.value(3))});
    debit.push_back({QStringLiteral("ML"), QStringLiteral("抹零"), moneyOf(heads.value(4))});
    // Read with the debit sums but placed on the credit side, as its last line.
    const double serviceCharge = moneyOf(heads.value(5));

    // Credit: the price of what was sold per item type, then the service charge.
    db::Sql sales(
        QStringLiteral("SELECT t.ItemTypeCode, y.ItemTypeName, t.Money FROM (SELECT "
                       "i.ItemTypeCode, SUM(s.ListMoney) AS Money FROM SY_ItemDaySum s LEFT JOIN "
                       "Sp_ItemDetail i ON i.ItemCode = s.ItemCode WHERE %1 GROUP BY "
                       "i.ItemTypeCode) t LEFT JOIN Sp_ItemType y ON y.ItemTypeCode = "
                       "t.ItemTypeCode ORDER BY COALESCE(y.OrderID, 0), t.ItemTypeCode")
            .arg(where));
    sales.bind(binds).exec();
    while (sales.next())
        credit.push_back(
            {sales.value(0).toString(), sales.value(1).toString(), moneyOf(sales.value(2))});
    // Always added, so the credit side has at least one line even when nothing was sold.
    credit.push_back({QStringLiteral("FWF"), QStringLiteral("服务费"), serviceCharge});

    // Example: 4 payment types plus 5 fixed rows give 9 debit lines, and 3 item types plus the
    // service charge give 4 credit lines. That makes 9 rows, and rows 5 to 9 carry four null
    // credit cells.
    const size_t rows = std::max(debit.size(), credit.size());
    for (size_t i = 0; i < rows; ++i) {
        QVariantList row;
        for (const auto* side : {&debit, &credit}) {
            // ID is the 1-based position within its own side, so both halves of a row carry the
            // same ID while the side has an entry.
            if (i < side->size())
                row << int(i + 1) << (*side)[i].code << (*side)[i].name << (*side)[i].money;
            else
                row << QVariant() << QVariant() << QVariant() << QVariant();
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
