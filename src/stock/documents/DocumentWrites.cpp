/*
 * Writes document headers, lines and stock-takes to the database, each as one operation through
 * runWrite, which turns a thrown refusal or database failure into a refused outcome. Every change
 * to an existing document first takes the header's row lock with a no-op update that matches only
 * an unaudited header. An audit made meanwhile elsewhere therefore refuses the change instead of
 * racing it. Line writes on Sp_mio also refresh the header total inside the same operation.
 */
#include "stock/documents/DocumentWrites.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/pages/Refusal.h"
#include "framework/refusal/Refusal.h"
#include "stock/movement/StockDocuments.h"
#include "stock/rules/Cents.h"

#include <QStringList>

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

// Any other head table, Sp_mio included, maps to Sp_mioDetail.
QString lineTableOf(const QString& headTable) {
    if (headTable == QLatin1String("Sp_SupPrice"))
        return QStringLiteral("Sp_SupPriceDetail");
    if (headTable == QLatin1String("Sp_PO"))
        return QStringLiteral("Sp_PODetail");
    return QStringLiteral("Sp_mioDetail");
}

// Runs `write` as one operation; a refusal it throws, or a database failure, rolls back and
// comes back in the outcome. When `key` is given, a key violation (the row saved twice at
// once, also by another workstation a moment before) is refused "[key]不能建立重复数据,请查证!".
template <class Fn> framework::Outcome runWrite(Fn&& write, const QString& key = {}) {
    return framework::runRefusable<framework::Outcome>([&] {
        try {
            write();
        } catch (const db::DbError& e) {
            // Without a key, or for any other database error, the error is rethrown unchanged;
            // only a key violation with a key given becomes the duplicate refusal naming that key.
            if (key.isEmpty() || !e.isKeyViolation())
                throw;
            throw framework::Refused(framework::duplicateText(key));
        }
        return framework::Outcome{};
    });
}

} // namespace

framework::Outcome saveDocumentHeader(const DocumentHeaderWrite& h) {
    QStringList columns;
    QVariantMap binds;
    for (auto it = h.values.begin(); it != h.values.end(); ++it) {
        // A vouCode entry in values is skipped whatever its case, so the number is always bound
        // from h.vouCode.
        if (it.key().compare(QLatin1String("vouCode"), Qt::CaseInsensitive) == 0)
            continue;
        columns << it.key();
        binds.insert(it.key(), it.value());
    }
    binds.insert(QStringLiteral("vouCode"), h.vouCode);
    return runWrite(
        [&] {
            // For example, values {Memo, storeCode} on an insert give INSERT INTO table
            // (vouCode,Memo,storeCode) VALUES (:vouCode,:Memo,:storeCode), with each column bound
            // under its own name. An insert takes no lock; a number already taken surfaces as the
            // key violation.
            if (h.inserting) {
                QStringList names = columns, marks;
                names.prepend(QStringLiteral("vouCode"));
                for (const QString& c : names)
                    marks << QLatin1Char(':') + c;
                db::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(h.headTable, names.join(QLatin1Char(',')),
                                     marks.join(QLatin1Char(','))),
                            binds);
                return;
            }
            // An edit locks before updating. With no columns left it still checks the audit but
            // issues no UPDATE.
            if (!lockOpenHeader(h.headTable, h.vouCode))
                throw framework::Refused(QStringLiteral("已审核不能编辑"));
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral("=:") + c;
            if (!sets.isEmpty())
                db::execute(QStringLiteral("UPDATE %1 SET %2 WHERE vouCode=:vouCode")
                                .arg(h.headTable, sets.join(QLatin1Char(','))),
                            binds);
        },
        h.vouCode);
}

framework::Outcome saveLine(const LineWrite& l) {
    const QString lineTable = lineTableOf(l.headTable);
    // ItemCode is always the first column, followed by the value keys in the map's sorted order;
    // :v binds the document number and is not a column.
    QStringList columns{QStringLiteral("ItemCode")};
    QVariantMap binds{{QStringLiteral("ItemCode"), l.item}, {QStringLiteral("v"), l.vouCode}};
    for (auto it = l.values.begin(); it != l.values.end(); ++it) {
        columns << it.key();
        binds.insert(it.key(), it.value());
    }
    // The range check runs before any write and only on Double and Int values. number and Minimum
    // use the quantity rule; every other numeric key, such as price or payMoney, uses the money
    // rule. The first refusal returns without touching the database, and text such as Memo is not
    // checked.
    for (auto it = l.values.begin(); it != l.values.end(); ++it) {
        const int type = it.value().metaType().id();
        if (type != QMetaType::Double && type != QMetaType::Int)
            continue;
        const bool money = it.key().compare(QLatin1String("number"), Qt::CaseInsensitive) != 0 &&
                           it.key().compare(QLatin1String("Minimum"), Qt::CaseInsensitive) != 0;
        const framework::NumberRule rule =
            money ? framework::moneyRule(it.key()) : framework::quantityRule(it.key());
        if (QString refused = framework::numberRefusal(it.value().toDouble(), rule);
            !refused.isEmpty())
            return framework::refusedWith(framework::Refusal::info(refused));
    }
    return runWrite(
        [&] {
            if (!lockOpenHeader(l.headTable, l.vouCode))
                throw framework::Refused(QStringLiteral("已审核不能编辑"));
            // An empty oldItem inserts. Otherwise the row found by the old item is updated,
            // ItemCode included, so an edit can move the line to another item.
            if (l.oldItem.isEmpty()) {
                QStringList marks;
                for (const QString& c : columns)
                    marks << QLatin1Char(':') + c;
                db::execute(QStringLiteral("INSERT INTO %1 (vouCode,%2) VALUES (:v,%3)")
                                .arg(lineTable, columns.join(QLatin1Char(',')),
                                     marks.join(QLatin1Char(','))),
                            binds);
            } else {
                QStringList sets;
                for (const QString& c : columns)
                    sets << c + QStringLiteral("=:") + c;
                binds.insert(QStringLiteral("o"), l.oldItem);
                db::execute(QStringLiteral("UPDATE %1 SET %2 WHERE vouCode=:v AND ItemCode=:o")
                                .arg(lineTable, sets.join(QLatin1Char(','))),
                            binds);
            }
            // The total is refreshed after the line change, so it sums the new set of lines.
            if (l.headTable == QLatin1String("Sp_mio"))
                refreshDocumentTotal(l.vouCode);
        },
        l.item);
}

framework::Outcome saveDocumentLine(const DocumentLineWrite& l) {
    // Wraps a stock line for saveLine on Sp_mio, with payMoney computed from price and number;
    // Memo goes in as text, so the range check skips it.
    return saveLine({QStringLiteral("Sp_mio"),
                     l.vouCode,
                     l.oldItem,
                     l.item,
                     {{QStringLiteral("price"), l.price},
                      {QStringLiteral("number"), l.number},
                      {QStringLiteral("payMoney"), lineAmount(l.price, l.number)},
                      {QStringLiteral("Memo"), l.memo}}});
}

framework::Outcome deleteLine(const QString& headTable, const QString& vouCode,
                              const QString& item) {
    // No key is passed to runWrite, so a key violation here comes back as a plain database
    // failure.
    return runWrite([&] {
        if (!lockOpenHeader(headTable, vouCode))
            throw framework::Refused(QStringLiteral("已审核不能删除"));
        db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v AND ItemCode=:i")
                        .arg(lineTableOf(headTable)),
                    {{"v", vouCode}, {"i", item}});
        if (headTable == QLatin1String("Sp_mio"))
            refreshDocumentTotal(vouCode);
    });
}

framework::Outcome deleteDocumentLine(const QString& vouCode, const QString& item) {
    return deleteLine(QStringLiteral("Sp_mio"), vouCode, item);
}

framework::Outcome deleteDocument(const QString& headTable, const QString& vouCode) {
    return runWrite([&] {
        if (!lockOpenHeader(headTable, vouCode))
            throw framework::Refused(QStringLiteral("已审核不能删除"));
        // Lines are deleted before the header, both inside the locked operation.
        db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v").arg(lineTableOf(headTable)),
                    {{"v", vouCode}});
        db::execute(QStringLiteral("DELETE FROM %1 WHERE vouCode=:v").arg(headTable),
                    {{"v", vouCode}});
    });
}

framework::Outcome deleteStockTake(const QDate& date, const QString& store) {
    // The stock-take is keyed by date and store, and the date is passed through db::toDbDate
    // before binding.
    const QVariantMap key{{"d", db::toDbDate(date)}, {"s", store}};
    return runWrite([&] {
        // This is the same no-op lock as lockOpenHeader, on Sp_TakeStock: anything but exactly one
        // unaudited match refuses, and details are then deleted before the header.
        if (db::execute("UPDATE Sp_TakeStock SET storeCode=storeCode WHERE tkDate=:d AND "
                        "storeCode=:s AND COALESCE(shUser,'')=''",
                        key) != 1)
            throw framework::Refused(QStringLiteral("已盘点不能删除"));
        db::execute("DELETE FROM Sp_TakeStockDetail WHERE tkDate=:d AND storeCode=:s", key);
        db::execute("DELETE FROM Sp_TakeStock WHERE tkDate=:d AND storeCode=:s", key);
    });
}

} // namespace vadu::stock
