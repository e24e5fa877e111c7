#include "stock/documents/DocumentWrites.h"

#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockMove.h"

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

// Runs `write` as one operation; a refusal it throws rolls back and comes back as the answer.
template <class Fn> QString refusedOr(Fn&& write) {
    try {
        db::runOperation([&] { write(); });
        return {};
    } catch (const StockRefusal& r) {
        return r.text();
    }
}

} // namespace

QString saveDocumentLine(const DocumentLineWrite& l) {
    return refusedOr([&] {
        if (!lockOpenHeader(QStringLiteral("Sp_mio"), l.vouCode))
            throw StockRefusal(QStringLiteral("已审核不能编辑"));
        const QVariantMap values{
            {"v", l.vouCode},          {"i", l.item},   {"p", l.price}, {"n", l.number},
            {"m", l.price * l.number}, {"memo", l.memo}};
        if (l.oldItem.isEmpty()) {
            db::execute(
                "INSERT INTO Sp_mioDetail (vouCode, ItemCode, price, number, payMoney, Memo) "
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
    });
}

QString deleteDocumentLine(const QString& vouCode, const QString& item) {
    return refusedOr([&] {
        if (!lockOpenHeader(QStringLiteral("Sp_mio"), vouCode))
            throw StockRefusal(QStringLiteral("已审核不能删除"));
        db::execute("DELETE FROM Sp_mioDetail WHERE vouCode=:v AND ItemCode=:i",
                    {{"v", vouCode}, {"i", item}});
        refreshDocumentTotal(vouCode);
    });
}

QString deleteDocument(const QString& headTable, const QString& vouCode) {
    return refusedOr([&] {
        if (!lockOpenHeader(headTable, vouCode))
            throw StockRefusal(QStringLiteral("已审核不能删除"));
        db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v").arg(lineTableOf(headTable)),
                    {{"v", vouCode}});
        db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v").arg(headTable),
                    {{"v", vouCode}});
    });
}

QString deleteStockTake(const QDate& date, const QString& store) {
    const QVariantMap key{{"d", db::toDbDate(date)}, {"s", store}};
    return refusedOr([&] {
        if (db::execute("UPDATE Sp_TakeStock SET storeCode=storeCode WHERE tkDate=:d AND "
                        "storeCode=:s AND COALESCE(shUser,'')=''",
                        key) != 1)
            throw StockRefusal(QStringLiteral("已盘点不能删除"));
        db::execute("DELETE FROM Sp_TakeStockDetail WHERE tkDate=:d AND storeCode=:s", key);
        db::execute("DELETE FROM Sp_TakeStock WHERE tkDate=:d AND storeCode=:s", key);
    });
}

} // namespace vadu::stock
