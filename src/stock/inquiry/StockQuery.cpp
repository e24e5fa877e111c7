/*
 * Builds parameterised SQL, with named bind values, for the stock list and the stock warning list.
 * stockListQuery starts from a fixed join, appends one AND clause and one bind for each filter
 * that is set, then adds the order. stockWarningQuery is fixed text with no binds. Callers run the
 * returned sql with the returned binds.
 */
#include "stock/inquiry/StockQuery.h"

#include "db/Database.h"
#include "db/LikePattern.h"

#include <cmath>

namespace vadu::stock {

// Item details join only for items marked isJRKC 'y' (a null flag counts as 'n'). The type and
// unit joins hang off that item join, so a stock row of any other item keeps null item, type and
// unit columns.
BoundQuery stockListQuery(const StockFilter& f) {
    BoundQuery q;
    q.sql = QStringLiteral(
        "SELECT a.*, b.ItemName, b.mnemonicCode, b.OrderID, c.ItemTypeName, d.storeName, "
        "e.StoreSpaceName, f.UnitName FROM Sp_stock a "
        "LEFT JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode AND COALESCE(b.isJRKC,'n')='y' "
        "LEFT JOIN Sp_ItemType c ON c.ItemTypeCode=b.ItemTypeCode "
        "LEFT JOIN Sp_store d ON d.storeCode=a.storeCode "
        "LEFT JOIN Sp_storeSpace e ON e.storeCode=a.storeCode AND "
        "e.StoreSpaceCode=a.StoreSpaceCode "
        "LEFT JOIN Sp_Unit f ON f.UnitCode=b.UnitCode WHERE 1=1");
    // A value that is blank or only spaces adds neither a clause nor a bind, so the SQL never
    // names a placeholder without a value. A given value is bound trimmed.
    auto add = [&q](const QString& value, const QString& condition, const QString& name) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        q.sql += condition;
        q.binds.insert(name, v);
    };
    add(f.item, QStringLiteral(" AND a.ItemCode=:item"), QStringLiteral("item"));
    add(f.itemType, QStringLiteral(" AND b.ItemTypeCode=:type"), QStringLiteral("type"));
    add(f.store, QStringLiteral(" AND a.storeCode=:store"), QStringLiteral("store"));
    add(f.space, QStringLiteral(" AND a.StoreSpaceCode=:space"), QStringLiteral("space"));
    // The mnemonic is matched whole, ignoring the case of Latin letters ("kqs" finds "KQS").
    if (const QString mnemonic = f.mnemonic.trimmed(); !mnemonic.isEmpty()) {
        q.sql +=
            QStringLiteral(" AND ") + db::Database::dialect().like(QStringLiteral("b.mnemonicCode"),
                                                                   QStringLiteral(":mnemonic"));
        q.binds.insert(QStringLiteral("mnemonic"), db::escapeLike(mnemonic));
    }
    // Bounds are truncated toward zero before binding: a lower bound of 3.7 binds 3, giving
    // kcNumber>=3. The default 0, or any bound not above 0, adds no clause.
    if (f.numberFrom > 0) {
        q.sql += QStringLiteral(" AND a.kcNumber>=:nfrom");
        q.binds.insert(QStringLiteral("nfrom"), std::trunc(f.numberFrom));
    }
    if (f.numberTo > 0) {
        q.sql += QStringLiteral(" AND a.kcNumber<=:nto");
        q.binds.insert(QStringLiteral("nto"), std::trunc(f.numberTo));
    }
    // A row whose item is no longer stock goods has no order: it comes first on both engines
    // (PostgreSQL would put it last).
    q.sql += QStringLiteral(" ORDER BY b.OrderID NULLS FIRST, a.ItemCode");
    return q;
}

// Stock is summed per item in a subquery, so each item appears once. An item without stock rows
// counts 0, and an item without a level has level 0, so it is listed only when its total is
// negative. Example: level 10 and rows of 4 and 3 give a total of 7, which is listed.
BoundQuery stockWarningQuery() {
    return {QStringLiteral("SELECT a.ItemCode, a.ItemName, u.UnitName, t.ItemTypeName, s.kcNumber "
                           "FROM Sp_ItemDetail a "
                           "LEFT JOIN (SELECT ItemCode, SUM(kcNumber) AS kcNumber FROM Sp_stock "
                           "GROUP BY ItemCode) s ON s.ItemCode=a.ItemCode "
                           "LEFT JOIN Sp_ItemType t ON t.ItemTypeCode=a.ItemTypeCode "
                           "LEFT JOIN Sp_Unit u ON u.UnitCode=a.UnitCode "
                           "WHERE COALESCE(a.isJRKC,'n')='y' AND (COALESCE(s.kcNumber,0) < "
                           "COALESCE(a.WarningKC,0) OR COALESCE(s.kcNumber,0) < 0)"),
            {}};
}

} // namespace vadu::stock
