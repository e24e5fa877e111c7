#include "orderdesk/ordering/ItemSearch.h"

namespace vadu::orderdesk {

namespace {

const char* const kItemSelect = "SELECT a.*, u.UnitName, r.PriceRuleName FROM Sp_ItemDetail a "
                                "LEFT JOIN Sp_Unit u ON u.UnitCode = a.UnitCode "
                                "LEFT JOIN Sp_PriceRule r ON r.PriceRuleCode = a.PriceRuleCode ";

} // namespace

QString ItemListSql(bool shopSale) {
    return QLatin1String(kItemSelect) + QStringLiteral("WHERE a.ItemTypeCode = :t") +
           (shopSale ? QStringLiteral(" AND COALESCE(a.isChangDi, 'n') = 'n'") : QString()) +
           QStringLiteral(" ORDER BY a.OrderID, a.ItemCode");
}

QString ItemSearchSql() {
    return QLatin1String(kItemSelect) +
           QStringLiteral("WHERE a.ItemCode LIKE :p ESCAPE '\\' OR a.ItemName LIKE :p ESCAPE '\\' "
                          "OR a.mnemonicCode LIKE :p ESCAPE '\\' ORDER BY a.OrderID, a.ItemCode");
}

} // namespace vadu::orderdesk
