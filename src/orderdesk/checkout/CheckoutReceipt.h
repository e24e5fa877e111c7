#pragma once

#include "framework/report/ReportDataSet.h"
#include "orderdesk/checkout/CheckoutScope.h"

#include <QString>

class QWidget;

namespace vadu::orderdesk {

// The datasets a receipt template of "结账单打印" sees, each field under its display label:
//   "结账明细" the checkout's SY_CheckOrder row, "结账方式" its payment rows with the payment
//   type's name, "开单信息" the bills, "下单明细" the bills' line view (frontdesk/lines),
//   "押金明细" the payment rows of the deposits taken on the bills.
// Each reads the database at once; throws db::DbError.
report::ReportDataSetPtr receiptHeadData(const QString& checkoutNo);
report::ReportDataSetPtr receiptPaymentData(const QString& checkoutNo);
report::ReportDataSetPtr receiptBillData(const CheckoutScope& scope);
report::ReportDataSetPtr receiptLineData(const CheckoutScope& scope);
report::ReportDataSetPtr receiptDepositData(const CheckoutScope& scope);

// Prints the checkout receipt from the default template of "结账单打印" with `dialog` as the
// calling screen (whose datasets the template reads); "请先设置缺省报表!" when there is none.
// The checkout is committed already: whatever happens here leaves it so.
bool PrintCheckReceipt(QWidget* dialog);

// 账单设计: the template list of "结账单打印" with `dialog` as the calling screen.
void ShowCheckReceiptTemplates(QWidget* dialog);

} // namespace vadu::orderdesk
