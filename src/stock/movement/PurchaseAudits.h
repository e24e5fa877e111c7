#pragma once

#include "stock/movement/StockAnswer.h"

#include <QString>

namespace vadu::stock {

// Audit and un-audit of a supplier quote (Sp_SupPrice) and of a purchase order (Sp_PO), each
// one conditional update in its own transaction, so two workstations cannot both succeed.
// Answers "审核成功!" or "反审核成功!"; refuses "已审核!", "未审核!", "请增加明细数据!". The
// order's audit writes PayMoney = the sum of its line amounts (cents); its un-audit sets it to 0.
StockAnswer auditSupplierQuote(const QString& vouCode, const QString& user);
StockAnswer unauditSupplierQuote(const QString& vouCode);
StockAnswer auditPurchaseOrder(const QString& vouCode, const QString& user);
StockAnswer unauditPurchaseOrder(const QString& vouCode);

} // namespace vadu::stock
