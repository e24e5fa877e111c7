#pragma once

#include "framework/numbers/TypedNumber.h"
#include "framework/pages/Refusal.h"
#include "stock/documents/StockDocumentKind.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vadu::stock {

// A stock document header as the page is about to post it.
struct DocumentHeaderInput {
    bool inserting = false;
    QString vouCode;
    QString oldVouCode; // the number when the edit began
    bool hasDate = false;
    QString store, space;   // the destination on a transfer
    QString store1, space1; // transfer source
    QString supCode;
    QString secCode;
};

// The header checks in order: number, date, store, space (of that store), partner, number
// unique over every kind. The texts follow the kind's labels.
framework::Check checkDocumentHeader(const StockDocumentKind& kind, const DocumentHeaderInput& in);

// The header checks of a supplier quote (`table` Sp_SupPrice) or a purchase order (Sp_PO):
// number ("请输入" + the number label), date, supplier and its existence, the number unique in
// the table. Uses vouCode, oldVouCode, hasDate, supCode and inserting of `in`.
framework::Check checkPurchaseHeader(const QString& table, const QString& numberLabel,
                                     const DocumentHeaderInput& in);

// A line of a stock document, quote or order as the page is about to post it. `lineTable` is
// Sp_mioDetail, Sp_SupPriceDetail or Sp_PODetail.
struct DocumentLineInput {
    QString lineTable;
    QString vouCode;
    bool inserting = false;
    QString item;
    QString oldItem;
    QVariant price;  // null when empty
    QVariant number; // null when empty
    bool needsNumber = true;
    QString priceLabel = QStringLiteral("价格"); // the fields as the page names them
    QString numberLabel = QStringLiteral("数量");
};

// Item, stock goods, price, quantity (when needed), the item once per document. Price and
// quantity are read by lineFieldNumber (money and quantity rules under the page's labels).
framework::Check checkDocumentLine(const DocumentLineInput& in);

// The number a line field holds, the same on either engine: a typed text by the one parse of
// typed numbers under `rule`, a value read from the database checked against the rule's range.
// Nothing when empty or refused; `refusal` (when given) gets the message of a refused one.
std::optional<double> lineFieldNumber(const QVariant& value, const framework::NumberRule& rule,
                                      QString* refusal = nullptr);

// "已审核不能编辑" when the header (`headTable` Sp_mio, Sp_SupPrice or Sp_PO) is audited now.
framework::Check checkNotAudited(const QString& headTable, const QString& vouCode);

// The supplier's latest audited quote ("" when none).
QString latestAuditedQuote(const QString& supCode);

// "采购数量【n】小于供应商的最小采购量【m】!" when the quote sets a minimum above `number`.
framework::Check checkOrderMinimum(const QString& quoteVou, const QString& item, double number);

} // namespace vadu::stock
