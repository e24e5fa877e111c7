#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>
#include <vector>

namespace vadu::frontdesk {

// One payment of a deposit as the dialog holds it.
struct DepositPayment {
    QString CheckoutTypeCode;
    QString CheckoutTypeName;
    double CheckoutMoney = 0;
};

struct DepositInput {
    QString opvouCode; // the open bill
    std::vector<DepositPayment> payments;
    QString Memo;
    QString BanCiCode, MachineName;
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

// Takes one deposit on an open bill in one transaction, refused "没有此功能的操作权限!" first
// unless the operator holds `right` now: the head (next "YJ" number), one
// detail row per payment in the order given (RowNo 1, 2, ...) and the head's total. Refused
// without payments ("请输入结账方式!"), for an amount or total that is not finite or out of
// the money range, or when the bill is no longer open. `vouCode` of the
// outcome is the deposit's number.
DeskOutcome takeDeposit(const DepositInput& input);

// The sum of the bill's deposits so far (0 when none).
double depositsOfBill(const QString& opvouCode);

} // namespace vadu::frontdesk
