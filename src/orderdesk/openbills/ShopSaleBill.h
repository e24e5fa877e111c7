#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>

class QWidget;

namespace vadu::orderdesk {

struct ShopSaleInput {
    QString machineName, shiftCode, userId;
    framework::WriteRight right = {}; // asked first inside the transaction
};

// Writes the bill of a counter sale ("超市销售"): one open bill of kind "CS" numbered with
// document kind "CS", with no wristband, locker, venue or member. The bill is written held
// (isLock 'y') by the ordering dialog that creates it, which therefore never takes the lock
// again. A sale left without checkout is discarded by the main window after the dialog
// (shell::discardUnpaidShopSale). Answers the sale's number; refused first unless the operator
// holds `right` now.
frontdesk::DeskOutcome CreateShopSale(const ShopSaleInput& input);

// The main window's shop-sale entry: shows the ordering dialog (registered by class name as
// "TSY_ItemXDDlg") in mode "CS" modally and answers the number of the sale it created, read
// from the dialog's property OrderVouCode (empty when the dialog is not registered or created
// no sale). The dialog writes under the right that opens "超市销售".
QString runShopSaleDialog(QWidget* owner);

} // namespace vadu::orderdesk
