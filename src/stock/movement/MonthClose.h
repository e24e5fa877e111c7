#pragma once

#include <QDate>
#include <QString>

namespace vadu::stock {

// Closes month (year, month) for every store in the caller's transaction and answers the
// text shown: "月结成功!", "[yyyy-MM]尚未结束,不能月结!" while `businessDate` lies in or before
// it, "请先月结[yyyy-MM]!" when an earlier month is still open. Months close in order; the
// last closed month may be closed again (its rows are rebuilt). The rows come from the
// journal: opening = the previous closed month's closing plus any moves between (all earlier
// moves on the first close), receipts = incoming moves, issues = outgoing moves as positive
// numbers, closing = opening + receipts - issues, each price = money / number (0 at 0).
QString pro_MonthStock(int year, int month, const QString& user, const QDate& businessDate);

// The screen's form: one transaction; a refusal leaves no rows.
QString closeStockMonth(int year, int month, const QString& user, const QDate& businessDate);

} // namespace vadu::stock
