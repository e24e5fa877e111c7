/*
 * Prepares the rows of a document page for saving and turns them into writes. The settle functions
 * clean a header or line row in place, run its checks and return the first refusal. The write
 * functions then read the settled row into a DocumentHeaderWrite or LineWrite, so settle must come
 * first: the writes read the numbers it put back. checkAuditRequest only weighs flags the page
 * passes in.
 */
#include "stock/documents/DocumentRows.h"

#include "framework/CommonTexts.h"
#include "framework/dataset/DataSet.h"
#include "stock/documents/DocumentChecks.h"
#include "stock/documents/StockDocumentKind.h"
#include "stock/rules/Cents.h"

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

framework::Check settleHeaderRow(DataSet& ds, const DocumentPageKind& kind) {
    // Codes are kept without surrounding blanks.
    for (const QString& column : kind.writeColumns) {
        const QVariant v = ds.value(column);
        if (v.typeId() == QMetaType::QString && v.toString() != v.toString().trimmed() &&
            column != QLatin1String("Memo") && column != QLatin1String("DeliveryPoints"))
            ds.setValue(column, v.toString().trimmed());
    }
    DocumentHeaderInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.vouCode = ds.text(QStringLiteral("vouCode"));
    in.oldVouCode = ds.originalValue(QStringLiteral("vouCode")).toString();
    // A date counts as present only when it is neither null nor empty text.
    in.hasDate = !ds.isNull(kind.dateField) && !ds.text(kind.dateField).isEmpty();
    in.supCode = ds.text(QStringLiteral("supCode"));
    // A kind with no billNo takes the quote/order check and never reads the store, space or
    // department fields. Otherwise stockDocumentKind(billNo) is dereferenced, so billNo must name
    // a stock document kind.
    if (kind.billNo.isEmpty())
        return checkPurchaseHeader(kind.headTable, kind.numberLabel, in);
    in.store = ds.text(QStringLiteral("storeCode"));
    in.space = ds.text(QStringLiteral("StoreSpaceCode"));
    in.store1 = ds.text(QStringLiteral("storeCode1"));
    in.space1 = ds.text(QStringLiteral("StoreSpaceCode1"));
    in.secCode = ds.text(QStringLiteral("SecCode"));
    return checkDocumentHeader(*stockDocumentKind(kind.billNo), in);
}

DocumentHeaderWrite headerWriteOf(const DataSet& ds, const DocumentPageKind& kind) {
    DocumentHeaderWrite h;
    h.headTable = kind.headTable;
    h.inserting = ds.state() == DataSetState::Insert;
    // On an edit the number comes from the original value, so a number typed over in the row does
    // not rename the saved header; saveDocumentHeader locates the row by this number.
    h.vouCode = h.inserting ? ds.text(QStringLiteral("vouCode")).trimmed()
                            : ds.originalValue(QStringLiteral("vouCode")).toString();
    for (const QString& column : kind.writeColumns) {
        // An edit leaves out the creation stamp and bill_no, so they keep their inserted values.
        if (!h.inserting &&
            (column == QLatin1String("CreateUser") || column == QLatin1String("CreateDateTime") ||
             column == QLatin1String("bill_no")))
            continue;
        QVariant v = ds.value(column);
        if (column == QLatin1String("StoreSpaceCode") && v.isNull())
            v = QStringLiteral(""); // never NULL
        h.values.insert(column, v);
    }
    return h;
}

framework::Check settleLineRow(DataSet& ds, const QString& vouCode, const DocumentPageKind& kind,
                               const QString& quote) {
    const QString item = ds.text(QStringLiteral("ItemCode")).trimmed();
    if (item != ds.text(QStringLiteral("ItemCode")))
        ds.setValue(QStringLiteral("ItemCode"), item);
    DocumentLineInput in;
    in.lineTable = kind.lineTable;
    in.vouCode = vouCode;
    in.inserting = ds.state() == DataSetState::Insert;
    in.item = item;
    in.oldItem = ds.originalValue(QStringLiteral("ItemCode")).toString();
    in.price = ds.value(QStringLiteral("price"));
    if (kind.lineNumber)
        in.number = ds.value(QStringLiteral("number"));
    in.needsNumber = kind.lineNumber;
    in.priceLabel = kind.linePriceLabel;
    in.numberLabel = kind.lineNumberLabel;
    // The line checks run on the raw typed values. Only after they pass are price and number
    // converted, and dereferencing lineFieldNumber's result relies on that pass.
    if (framework::Check refused = checkDocumentLine(in))
        return refused;
    // The typed texts become the numbers checked, so the line writes what was read here.
    ds.setValue(QStringLiteral("price"), *lineFieldNumber(in.price, framework::moneyRule({})));
    if (kind.lineNumber)
        ds.setValue(QStringLiteral("number"),
                    *lineFieldNumber(in.number, framework::quantityRule({})));
    if (kind.lineMinimum) {
        const QString label = QStringLiteral("最小采购量");
        QString refused;
        const QVariant typed = ds.value(QStringLiteral("Minimum"));
        // The least quantity is checked against its own label, and a refusal points at the Minimum
        // column. When no number results, the field is set to null rather than left as typed.
        const auto minimum = lineFieldNumber(typed, framework::quantityRule(label), &refused);
        if (!refused.isEmpty())
            return framework::Refusal::info(refused, QStringLiteral("Minimum"));
        ds.setValue(QStringLiteral("Minimum"), minimum ? QVariant(*minimum) : QVariant());
    }
    // Only kinds that pick from the latest quote compare the quantity with the quote's minimum for
    // the item.
    if (kind.itemPicker == ItemPicker::LatestQuote)
        return checkOrderMinimum(quote, item, ds.number(QStringLiteral("number")));
    return std::nullopt;
}

LineWrite lineWriteOf(const DataSet& ds, const QString& vouCode, const DocumentPageKind& kind) {
    LineWrite l;
    l.headTable = kind.headTable;
    l.vouCode = vouCode;
    l.item = ds.text(QStringLiteral("ItemCode"));
    // oldItem is filled only for a row in Edit; for Insert it stays empty, which saveLine reads as
    // a new line to insert.
    if (ds.state() == DataSetState::Edit)
        l.oldItem = ds.originalValue(QStringLiteral("ItemCode")).toString();
    const double price = ds.number(QStringLiteral("price"));
    l.values.insert(QStringLiteral("price"), price);
    if (kind.lineNumber) {
        const double number = ds.number(QStringLiteral("number"));
        l.values.insert(QStringLiteral("number"), number);
        // payMoney is written only beside a quantity, computed by lineAmount from the settled
        // price and quantity.
        l.values.insert(QStringLiteral("payMoney"), lineAmount(price, number));
    }
    if (kind.lineMinimum)
        l.values.insert(QStringLiteral("Minimum"), ds.number(QStringLiteral("Minimum")));
    if (kind.lineMemo)
        l.values.insert(QStringLiteral("Memo"), ds.text(QStringLiteral("Memo")));
    return l;
}

framework::Check checkAuditRequest(const DocumentPageKind& kind, bool audit, bool hasLines,
                                   bool audited) {
    // Audit without lines is refused for every kind. For a quote or order, auditing an audited one
    // or un-auditing an unaudited one is refused. A stock procedure kind passes both of those:
    // audit=true, hasLines=true, audited=true returns nothing.
    const bool procedure = kind.audit == DocumentAudit::StockProcedure;
    if (audit && !hasLines)
        return framework::Refusal::info(noLinesText());
    if (!procedure && audit && audited)
        return framework::Refusal::info(alreadyAuditedText());
    if (!procedure && !audit && !audited)
        return framework::Refusal::info(notAuditedText());
    return std::nullopt;
}

} // namespace vadu::stock
