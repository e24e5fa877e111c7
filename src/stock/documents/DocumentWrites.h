#pragma once

#include "framework/refusal/Refusal.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace vadu::stock {

// A line of a stock document as written by the line strip.
struct DocumentLineWrite {
    QString vouCode;
    QString oldItem; // empty for a new line
    QString item;
    double price = 0;
    double number = 0;
    QString memo;
};

// Each write below runs as one operation: a refusal or a database failure rolls back and comes
// back in its outcome.
//
// Writes the line in one transaction that first re-checks that the document is still not
// audited ("已审核不能编辑" when another workstation audited it meanwhile) and then keeps
// Sp_mio.PayMoney equal to the sum of its lines. The item saved twice at once is refused
// "[item]不能建立重复数据,请查证!".
framework::Outcome saveDocumentLine(const DocumentLineWrite& line);

// A header of a stock document (Sp_mio), quote (Sp_SupPrice) or order (Sp_PO) as the page
// posts it: `values` by column (the page's own column names, never input).
struct DocumentHeaderWrite {
    QString headTable;
    bool inserting = false;
    QString vouCode;
    QVariantMap values;
};

// Writes the header in one transaction. A new number already taken (also by a workstation
// that saved the same typed number a moment before) is refused "[number]不能建立重复数据,
// 请查证!"; a change of a header audited meanwhile "已审核不能编辑". The number of a saved
// header is never changed.
framework::Outcome saveDocumentHeader(const DocumentHeaderWrite& header);

// A line of a quote (Sp_SupPriceDetail) or an order (Sp_PODetail), or of a stock document, with
// the values of its columns beside the key (price, number, payMoney, Minimum, Memo).
struct LineWrite {
    QString headTable;
    QString vouCode;
    QString oldItem; // empty for a new line
    QString item;
    QVariantMap values;
};

// saveDocumentLine for any of the three line tables; a stock document's PayMoney follows its
// lines. A value out of range is refused before anything is written; the item saved twice at
// once is refused "[item]不能建立重复数据,请查证!".
framework::Outcome saveLine(const LineWrite& line);
// deleteDocumentLine for any of the three line tables.
framework::Outcome deleteLine(const QString& headTable, const QString& vouCode,
                              const QString& item);

// Deletes a line ("已审核不能删除" when audited meanwhile) and refreshes PayMoney.
framework::Outcome deleteDocumentLine(const QString& vouCode, const QString& item);

// Deletes a header with its lines (`headTable` Sp_mio, Sp_SupPrice or Sp_PO with its line
// table), refused "已审核不能删除" while audited.
framework::Outcome deleteDocument(const QString& headTable, const QString& vouCode);

// Deletes a stock-take with its lines, refused "已盘点不能删除" once counted.
framework::Outcome deleteStockTake(const QDate& date, const QString& store);

} // namespace vadu::stock
