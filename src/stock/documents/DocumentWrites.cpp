#include "stock/documents/DocumentWrites.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "stock/movement/StockDocuments.h"

namespace vadu::stock {

namespace {

// Locks the header while it is not audited; false when it is audited (or gone).
bool lockOpenHeader(const QString& headTable, const QString& vouCode) {
    // A no-op update takes the row lock on both engines.
    return db::execute(QStringLiteral("UPDATE %1 SET vouCode=vouCode WHERE vouCode=:v AND "
                                      "COALESCE(shUser,'')=''")
                           .arg(headTable),
                       {{"v", vouCode}}) == 1;
}

QString lineTableOf(const QString& headTable) {
    if (headTable == QLatin1String("Sp_SupPrice"))
        return QStringLiteral("Sp_SupPriceDetail");
    if (headTable == QLatin1String("Sp_PO"))
        return QStringLiteral("Sp_PODetail");
    return QStringLiteral("Sp_mioDetail");
}

} // namespace

QString saveDocumentLine(const DocumentLineWrite& l) {
    db::Transaction tx;
    if (!lockOpenHeader(QStringLiteral("Sp_mio"), l.vouCode))
        return QStringLiteral("已审核不能编辑");
    const QVariantMap values{
        {"v", l.vouCode},          {"i", l.item},   {"p", l.price}, {"n", l.number},
        {"m", l.price * l.number}, {"memo", l.memo}};
    if (l.oldItem.isEmpty()) {
        db::execute("INSERT INTO Sp_mioDetail (vouCode, ItemCode, price, number, payMoney, Memo) "
                    "VALUES (:v, :i, :p, :n, :m, :memo)",
                    values);
    } else {
        QVariantMap u = values;
        u.insert("o", l.oldItem);
        db::execute("UPDATE Sp_mioDetail SET ItemCode=:i, price=:p, number=:n, payMoney=:m, "
                    "Memo=:memo WHERE vouCode=:v AND ItemCode=:o",
                    u);
    }
    refreshDocumentTotal(l.vouCode);
    tx.commit();
    return {};
}

QString deleteDocumentLine(const QString& vouCode, const QString& item) {
    db::Transaction tx;
    if (!lockOpenHeader(QStringLiteral("Sp_mio"), vouCode))
        return QStringLiteral("已审核不能删除");
    db::execute("DELETE FROM Sp_mioDetail WHERE vouCode=:v AND ItemCode=:i",
                {{"v", vouCode}, {"i", item}});
    refreshDocumentTotal(vouCode);
    tx.commit();
    return {};
}

QString deleteDocument(const QString& headTable, const QString& vouCode) {
    db::Transaction tx;
    if (!lockOpenHeader(headTable, vouCode))
        return QStringLiteral("已审核不能删除");
    db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v").arg(lineTableOf(headTable)),
                {{"v", vouCode}});
    db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v").arg(headTable), {{"v", vouCode}});
    tx.commit();
    return {};
}

QString deleteStockTake(const QDate& date, const QString& store) {
    db::Transaction tx;
    const QVariantMap key{{"d", db::toDbDate(date)}, {"s", store}};
    if (db::execute("UPDATE Sp_TakeStock SET storeCode=storeCode WHERE tkDate=:d AND "
                    "storeCode=:s AND COALESCE(shUser,'')=''",
                    key) != 1)
        return QStringLiteral("已盘点不能删除");
    db::execute("DELETE FROM Sp_TakeStockDetail WHERE tkDate=:d AND storeCode=:s", key);
    db::execute("DELETE FROM Sp_TakeStock WHERE tkDate=:d AND storeCode=:s", key);
    tx.commit();
    return {};
}

} // namespace vadu::stock
