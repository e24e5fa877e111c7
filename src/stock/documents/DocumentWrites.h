#pragma once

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

// Writes the line in one transaction that first re-checks that the document is still not
// audited ("已审核不能编辑" when another workstation audited it meanwhile) and then keeps
// Sp_mio.PayMoney equal to the sum of its lines. Answers "" when written, else the refusal.
// A key violation (the item saved twice at once) throws db::DbError.
QString saveDocumentLine(const DocumentLineWrite& line);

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
// header is never changed. Answers "" when written.
QString saveDocumentHeader(const DocumentHeaderWrite& header);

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
// lines. The item saved twice at once is refused "[item]不能建立重复数据,请查证!".
QString saveLine(const LineWrite& line);
// deleteDocumentLine for any of the three line tables.
QString deleteLine(const QString& headTable, const QString& vouCode, const QString& item);

// Deletes a line ("已审核不能删除" when audited meanwhile) and refreshes PayMoney.
QString deleteDocumentLine(const QString& vouCode, const QString& item);

// Deletes a header with its lines (`headTable` Sp_mio, Sp_SupPrice or Sp_PO with its line
// table), refused "已审核不能删除" while audited.
QString deleteDocument(const QString& headTable, const QString& vouCode);

// Deletes a stock-take with its lines, refused "已盘点不能删除" once counted.
QString deleteStockTake(const QDate& date, const QString& store);

} // namespace vadu::stock
