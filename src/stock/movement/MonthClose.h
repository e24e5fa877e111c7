#pragma once

#include "framework/refusal/WriteRight.h"
#include "stock/movement/StockAnswer.h"

#include <QDate>
#include <QString>
#include <functional>

namespace vadu::stock {

// Closes month (year, month) for every store in the caller's transaction, or throws
// framework::Refused: "[yyyy-MM]尚未结束,不能月结!" while `businessDate` lies in or before
// it, "请先月结[yyyy-MM]!" naming an earlier month still open (the month after the last closed
// one; before any close, the first month with stock movements). Months close in order; the
// last closed month may be closed again (its rows are rebuilt). The rows come from the
// journal: opening = the previous closed month's closing plus any moves between, receipts =
// incoming moves, issues = outgoing moves as positive numbers, revaluations = the value
// revaluation rows added, closing = opening + receipts - issues + revaluations, each price =
// money / number (0 at 0).
void pro_MonthStock(int year, int month, const QString& user, const QDate& businessDate);

// The screen's form, answering "月结成功!"; a refusal or a failure leaves no rows. PostgreSQL
// closes in one transaction. SQLite (one writer at a time) works the month out in a read snapshot
// and writes the rows in a short transaction that first checks that neither the month's journal nor
// the closes changed meanwhile; it works it out again when they did, and refuses monthChangedText()
// when they keep changing. Refused "没有此功能的操作权限!" inside the writing transaction unless
// the operator holds `right` now (库存月结 passes its 审核).
StockAnswer closeStockMonth(int year, int month, const QString& user, const QDate& businessDate,
                            const framework::WriteRight& right = {});

// The answer when the month's journal kept changing while a close was worked out.
QString monthChangedText();

namespace detail {
// Called inside the read snapshot of a SQLite month close, once its rows are worked out (a
// seam for tests that write from another desk at that moment).
inline std::function<void()> monthCloseWorkedOut;
} // namespace detail

} // namespace vadu::stock
