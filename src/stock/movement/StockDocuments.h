#pragma once

#include "stock/movement/StockAnswer.h"

#include <QString>

namespace vadu::stock {

// Direction of a stock document kind: +1 into the store (E1, E2, PY), -1 out of it (F1, F2,
// PK), 0 for the transfer TO (out of the source, into the destination).
int documentDirection(const QString& billNo);

enum class AuditMode { Audit = 1, Unaudit = 2 };

// Audits or un-audits stock document `vouCode` inside the caller's transaction. Audit: takes
// the document by a conditional update (refused "已审核!"), refuses "请增加明细数据!" and a date
// in a closed month, moves each line (incoming at the line amount, outgoing at the unit cost; a
// transfer out of storeCode1/StoreSpaceCode1 and into storeCode/StoreSpaceCode at the value it
// left with), sets PayMoney, shUser and shdate. Un-audit (refused "未审核!") writes the opposite
// of this document's journal rows and clears shUser and shdate. Answers "审核成功!" or
// "反审核成功!", followed by "库存为负:" and the items left below zero. Throws
// framework::Refused for a refusal (the caller rolls back).
QString pro_miovou(const QString& vouCode, const QString& user, AuditMode mode);

// The screen's form: one transaction around pro_miovou; a refusal or a database failure rolls
// back and comes back in the outcome.
StockAnswer auditStockDocument(const QString& vouCode, const QString& user, AuditMode mode);

// Sets Sp_mio.PayMoney to the sum of its line amounts (after every line save and delete).
void refreshDocumentTotal(const QString& vouCode);

} // namespace vadu::stock
