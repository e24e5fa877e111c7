/*
 * Audits and un-audits supplier quotes and purchase orders by changing only their header rows. An
 * audit first touches the header row, then reads its lines, counting them and, for an order,
 * summing their amounts. It then stamps shUser and shdate with one conditional update, which for
 * an order also sets PayMoney. An un-audit clears the stamp with the opposite condition. In both
 * directions the number of rows the update changed decides success or refusal, and
 * framework::runRefusable turns a thrown Refused into the returned StockAnswer.
 */
#include "stock/movement/PurchaseAudits.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "stock/rules/Cents.h"

namespace vadu::stock {

namespace {

// `table` and `lines` are fixed names of this file, never input.
QString auditOnce(const QString& table, const QString& lines, const QString& vou,
                  const QString& user, bool withTotal) {
    // The header's row first, as a save of the document takes it: its lines are read as saved.
    db::execute("UPDATE " + table + " SET vouCode=vouCode WHERE vouCode=:v", {{"v", vou}});
    // The count tells whether any line exists; the quote passes withTotal=false, so its second
    // column is the constant 0 and is never read.
    const auto sum =
        db::firstRow("SELECT COUNT(*), COALESCE(SUM(" + QString(withTotal ? "payMoney" : "0") +
                         "), 0) FROM " + lines + " WHERE vouCode=:v",
                     {{"v", vou}});
    // Refused before the header is stamped, so a document without lines stays unaudited.
    if (!sum || sum->value(0).toInt() == 0)
        throw framework::Refused(noLinesText());
    QString sql =
        "UPDATE " + table + " SET shUser=:u, shdate=" + db::Database::dialect().currentTimestamp();
    QVariantMap binds{{"u", user}, {"v", vou}};
    if (withTotal) {
        sql += QStringLiteral(", PayMoney=:t");
        // The lines' sum is rounded to cents once, after summing: lines of 10.005 and 0.004 give
        // roundCents(10.009) = 10.01.
        binds.insert("t", roundCents(sum->value(1).toDouble()));
    }
    // The empty-shUser condition lets only one audit match the row; a second one changes 0 rows
    // and is refused as already audited.
    sql += QStringLiteral(" WHERE vouCode=:v AND COALESCE(shUser,'')=''");
    if (db::execute(sql, binds) != 1)
        throw framework::Refused(alreadyAuditedText());
    return auditDoneText();
}

StockAnswer audit(const QString& table, const QString& lines, const QString& vou,
                  const QString& user, bool withTotal) {
    return framework::runRefusable<StockAnswer>(
        [&] { return answered(auditOnce(table, lines, vou, user, withTotal)); });
}

// No line check here, and for an order PayMoney drops back to 0; the non-empty-shUser condition
// makes an un-audit of an unaudited document change 0 rows and be refused.
StockAnswer unaudit(const QString& table, const QString& vou, bool withTotal) {
    const QString sql = "UPDATE " + table + " SET shUser='', shdate=NULL" +
                        (withTotal ? QStringLiteral(", PayMoney=0") : QString()) +
                        " WHERE vouCode=:v AND COALESCE(shUser,'')<>''";
    return framework::runRefusable<StockAnswer>([&] {
        if (db::execute(sql, {{"v", vou}}) != 1)
            throw framework::Refused(notAuditedText());
        return answered(unauditDoneText());
    });
}

} // namespace

StockAnswer auditSupplierQuote(const QString& vouCode, const QString& user) {
    return audit("Sp_SupPrice", "Sp_SupPriceDetail", vouCode, user, false);
}

StockAnswer unauditSupplierQuote(const QString& vouCode) {
    return unaudit("Sp_SupPrice", vouCode, false);
}

StockAnswer auditPurchaseOrder(const QString& vouCode, const QString& user) {
    return audit("Sp_PO", "Sp_PODetail", vouCode, user, true);
}

StockAnswer unauditPurchaseOrder(const QString& vouCode) {
    return unaudit("Sp_PO", vouCode, true);
}

} // namespace vadu::stock
