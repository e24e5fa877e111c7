#pragma once

#include <QDate>
#include <QString>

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

// Deletes a line ("已审核不能删除" when audited meanwhile) and refreshes PayMoney.
QString deleteDocumentLine(const QString& vouCode, const QString& item);

// Deletes a header with its lines (`headTable` Sp_mio, Sp_SupPrice or Sp_PO with its line
// table), refused "已审核不能删除" while audited.
QString deleteDocument(const QString& headTable, const QString& vouCode);

// Deletes a stock-take with its lines, refused "已盘点不能删除" once counted.
QString deleteStockTake(const QDate& date, const QString& store);

} // namespace vadu::stock
