/*
 * Builds the SQL text for the ordering dialog's item list and item search. Both share one select
 * that joins unit and price-rule names, and both order by OrderID (nulls first), then by item
 * code.
 */
#include "orderdesk/ordering/ItemSearch.h"
#include "db/Database.h"

namespace vadu::orderdesk {

namespace {

// The trailing space lets a WHERE clause be appended directly.
const char* const kItemSelect = "SELECT a.*, u.UnitName, r.PriceRuleName FROM Sp_ItemDetail a "
                                "LEFT JOIN Sp_Unit u ON u.UnitCode = a.UnitCode "
                                "LEFT JOIN Sp_PriceRule r ON r.PriceRuleCode = a.PriceRuleCode ";

QString like(const QString& column) {
    // The dialect writes the LIKE form; all three searched columns bind the same :p, so one
    // pattern matches code, name or mnemonic.
    return db::Database::dialect().like(column, QStringLiteral(":p"));
}

} // namespace

QString ItemListSql(bool shopSale) {
    return QLatin1String(kItemSelect) + QStringLiteral("WHERE a.ItemTypeCode = :t") +
           (shopSale ? QStringLiteral(" AND COALESCE(a.isChangDi, 'n') = 'n'") : QString()) +
           QStringLiteral(" ORDER BY a.OrderID NULLS FIRST, a.ItemCode");
}

QString ItemSearchSql() {
    return QLatin1String(kItemSelect) +
           QStringLiteral("WHERE %1 OR %2 OR %3 ORDER BY a.OrderID NULLS FIRST, a.ItemCode")
               .arg(like(QStringLiteral("a.ItemCode")), like(QStringLiteral("a.ItemName")),
                    like(QStringLiteral("a.mnemonicCode")));
}

} // namespace vadu::orderdesk
