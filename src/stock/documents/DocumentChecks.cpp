/*
 * Database-backed checks that stock document, quote and order pages run before posting. Header
 * checks go field by field, stop at the first refusal and end with a uniqueness test of the
 * number. Line checks validate the item, read price and quantity through lineFieldNumber, then
 * reject an item already on the document. Further helpers tell whether a header is audited and
 * look up a supplier's latest audited quote and its minimum order quantity. Each Check is empty
 * when the input passes.
 */
#include "stock/documents/DocumentChecks.h"

#include "db/Sql.h"

namespace vadu::stock {

using framework::Refusal;

namespace {

bool storeExists(const QString& store) {
    return db::exists("SELECT storeCode FROM Sp_store WHERE storeCode=:s", {{"s", store}});
}

// True only when the space exists and belongs to the given store, so a space of another store is
// refused as not found.
bool spaceOfStore(const QString& space, const QString& store) {
    return db::exists("SELECT StoreSpaceCode FROM Sp_storeSpace WHERE StoreSpaceCode=:p AND "
                      "storeCode=:s",
                      {{"p", space}, {"s", store}});
}

QString notFound(const QString& label, const QString& code) {
    return QStringLiteral("%1[%2]不存在,请查证!").arg(label, code);
}

framework::Check checkSupplier(const QString& supCode) {
    if (supCode.isEmpty())
        return Refusal::info(QStringLiteral("请输入供应商!"), QStringLiteral("supCode"));
    if (!db::exists("SELECT supCode FROM Sp_Supplier WHERE supCode=:c", {{"c", supCode}}))
        return Refusal::error(notFound(QStringLiteral("供应商编码"), supCode),
                              QStringLiteral("supCode"));
    return std::nullopt;
}

// The number unique in `table` (the page's own table name); an edit may keep its own.
framework::Check numberTaken(const QString& table, const DocumentHeaderInput& in) {
    // The number is trimmed before the lookup, while oldVouCode is used as given. On edit, rows
    // holding the old number are excluded, so a header keeping its own number passes.
    const QString vou = in.vouCode.trimmed();
    const QString sql = QStringLiteral("SELECT vouCode FROM %1 WHERE vouCode=:v").arg(table);
    const bool taken = in.inserting ? db::exists(sql, {{"v", vou}})
                                    : db::exists(sql + QStringLiteral(" AND vouCode<>:o"),
                                                 {{"v", vou}, {"o", in.oldVouCode}});
    if (taken)
        return Refusal::error(framework::duplicateText(vou));
    return std::nullopt;
}

} // namespace

// On a transfer the store and space are the destination, so their labels change, and storeCode1
// and StoreSpaceCode1 are checked as the source.
framework::Check checkDocumentHeader(const StockDocumentKind& kind, const DocumentHeaderInput& in) {
    const bool transfer = kind.partner == StockDocumentKind::Partner::SourceStore;
    const QString storeLabel =
        transfer ? QStringLiteral("调入仓库编码") : QStringLiteral("仓库编码");
    const QString spaceLabel =
        transfer ? QStringLiteral("调入仓位编码") : QStringLiteral("仓位编码");
    if (in.vouCode.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入%1!").arg(QString::fromUtf8(kind.numberLabel)),
                             QStringLiteral("vouCode"));
    if (!in.hasDate)
        return Refusal::info(QStringLiteral("请输入日期!"), QStringLiteral("vouDate"));
    if (in.store.isEmpty())
        return Refusal::info(QStringLiteral("请输入%1!").arg(storeLabel),
                             QStringLiteral("storeCode"));
    if (!storeExists(in.store))
        return Refusal::error(notFound(storeLabel, in.store), QStringLiteral("storeCode"));
    // The space is optional, but a space that is given must belong to the chosen store.
    if (!in.space.isEmpty() && !spaceOfStore(in.space, in.store))
        return Refusal::error(notFound(spaceLabel, in.space), QStringLiteral("StoreSpaceCode"));
    // Only the partner the kind names is checked: a supplier, a department in HR_sec, or the
    // source store and space. None adds no check.
    switch (kind.partner) {
    case StockDocumentKind::Partner::Supplier:
        if (const framework::Check refused = checkSupplier(in.supCode))
            return refused;
        break;
    case StockDocumentKind::Partner::Department:
        if (in.secCode.isEmpty())
            return Refusal::info(QStringLiteral("请输入部门!"), QStringLiteral("SecCode"));
        if (!db::exists("SELECT secCode FROM HR_sec WHERE secCode=:c", {{"c", in.secCode}}))
            return Refusal::error(notFound(QStringLiteral("部门编码"), in.secCode),
                                  QStringLiteral("SecCode"));
        break;
    case StockDocumentKind::Partner::SourceStore:
        if (in.store1.isEmpty())
            return Refusal::info(QStringLiteral("请输入调出仓库编码!"),
                                 QStringLiteral("storeCode1"));
        if (!storeExists(in.store1))
            return Refusal::error(notFound(QStringLiteral("调出仓库编码"), in.store1),
                                  QStringLiteral("storeCode1"));
        if (!in.space1.isEmpty() && !spaceOfStore(in.space1, in.store1))
            return Refusal::error(notFound(QStringLiteral("调出仓位编码"), in.space1),
                                  QStringLiteral("StoreSpaceCode1"));
        break;
    case StockDocumentKind::Partner::None:
        break;
    }
    // Numbers are looked up in Sp_mio whatever the kind, so two document kinds cannot share a
    // number.
    return numberTaken(QStringLiteral("Sp_mio"), in);
}

// Unlike stock documents, quotes and orders check no store, and their date refusal points at the
// field named date.
framework::Check checkPurchaseHeader(const QString& table, const QString& numberLabel,
                                     const DocumentHeaderInput& in) {
    if (in.vouCode.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入%1!").arg(numberLabel),
                             QStringLiteral("vouCode"));
    if (!in.hasDate)
        return Refusal::info(QStringLiteral("请输入日期!"), QStringLiteral("date"));
    if (const framework::Check refused = checkSupplier(in.supCode))
        return refused;
    return numberTaken(table, in);
}

framework::Check checkDocumentLine(const DocumentLineInput& in) {
    if (in.item.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入项目编码!"), QStringLiteral("ItemCode"));
    // The item must exist and be marked as stock goods (isJRKC 'y'); a missing flag counts as 'n'.
    if (!db::exists("SELECT ItemCode FROM Sp_ItemDetail WHERE COALESCE(isJRKC,'n')='y' AND "
                    "ItemCode=:i",
                    {{"i", in.item}}))
        return Refusal::error(QStringLiteral("项目编码[%1]不存在,请查证!").arg(in.item),
                              QStringLiteral("ItemCode"));
    // Emptiness is tested before parsing, so an empty price gets the prompt rather than a parse
    // refusal.
    if (in.price.isNull() || in.price.toString().trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入价格!"), QStringLiteral("price"));
    if (in.needsNumber && (in.number.isNull() || in.number.toString().trimmed().isEmpty()))
        return Refusal::info(QStringLiteral("请输入数量!"), QStringLiteral("number"));
    QString refused;
    if (!lineFieldNumber(in.price, framework::moneyRule(in.priceLabel), &refused))
        return Refusal::info(refused, QStringLiteral("price"));
    if (in.needsNumber &&
        !lineFieldNumber(in.number, framework::quantityRule(in.numberLabel), &refused))
        return Refusal::info(refused, QStringLiteral("number"));
    // `lineTable` is one of three fixed names of the pages, never input.
    const QString base = QStringLiteral("SELECT ItemCode FROM %1 WHERE vouCode=:v AND ItemCode=:i")
                             .arg(in.lineTable);
    // Looks for the item on the same document; on edit the line's previous item is excluded, so a
    // line keeping its item passes. For example, a second line for item 1001 on a document that
    // already has 1001 is refused.
    const bool twice = in.inserting
                           ? db::exists(base, {{"v", in.vouCode}, {"i", in.item}})
                           : db::exists(base + QStringLiteral(" AND ItemCode<>:o"),
                                        {{"v", in.vouCode}, {"i", in.item}, {"o", in.oldItem}});
    if (twice)
        return Refusal::error(framework::duplicateText(in.item));
    return std::nullopt;
}

// Texts, and values that cannot become a double, go through parseTypedNumber under `rule`. Other
// values, as read from the database, are only range-checked by numberRefusal. A null value of a
// non-text type yields nothing and an empty refusal. For example, the text "12.50" is parsed,
// while a stored 12.5 is just checked against the range.
std::optional<double> lineFieldNumber(const QVariant& value, const framework::NumberRule& rule,
                                      QString* refusal) {
    QString why;
    std::optional<double> out;
    if (value.metaType().id() == QMetaType::QString || !value.canConvert<double>()) {
        const framework::TypedNumber typed = framework::parseTypedNumber(value.toString(), rule);
        if (typed.isNumber())
            out = typed.value;
        why = typed.refusal;
    } else if (!value.isNull()) {
        const double number = value.toDouble();
        why = framework::numberRefusal(number, rule);
        if (why.isEmpty())
            out = number;
    }
    if (refusal)
        *refusal = why;
    return out;
}

framework::Check checkNotAudited(const QString& headTable, const QString& vouCode) {
    // Audited means shUser holds a non-empty name; a number with no header row counts as not
    // audited.
    if (db::exists(QStringLiteral("SELECT vouCode FROM %1 WHERE vouCode=:v AND "
                                  "COALESCE(shUser,'')<>''")
                       .arg(headTable),
                   {{"v", vouCode}}))
        return Refusal::warning(QStringLiteral("已审核不能编辑"));
    return std::nullopt;
}

QString latestAuditedQuote(const QString& supCode) {
    // Newest quoteDate first, undated quotes last, with the larger number breaking ties.
    return db::scalar(
               "SELECT vouCode FROM Sp_SupPrice WHERE supCode=:s AND "
               "COALESCE(shUser,'')<>'' ORDER BY quoteDate DESC NULLS LAST, vouCode DESC LIMIT 1",
               {{"s", supCode}})
        .toString();
}

framework::Check checkOrderMinimum(const QString& quoteVou, const QString& item, double number) {
    if (quoteVou.isEmpty())
        return std::nullopt;
    // The query returns a minimum only when it is positive and above `number`. With a minimum of
    // 50, ordering 20 is refused as 【20】 against 【50】; ordering 60 finds no row and passes.
    const QVariant minimum =
        db::scalar("SELECT Minimum FROM Sp_SupPriceDetail WHERE vouCode=:v AND ItemCode=:i AND "
                   "Minimum > 0 AND Minimum > :n",
                   {{"v", quoteVou}, {"i", item}, {"n", number}});
    if (!minimum.isValid() || minimum.isNull())
        return std::nullopt;
    return Refusal::info(QStringLiteral("采购数量【%1】小于供应商的最小采购量【%2】!")
                             .arg(QString::number(number), QString::number(minimum.toDouble())),
                         QStringLiteral("number"));
}

} // namespace vadu::stock
