#pragma once

#include <QSqlRecord>
#include <QString>

namespace vadu::orderdesk {

// The cash drawer and customer display settings of this workstation (its Sys_LocalConfig row).
struct CheckoutDevices {
    QString isCashBox;            // "y": the workstation has a cash drawer
    QString CashBoxPath;          // the program that opens the drawer
    QString isCustomerDisplay;    // "y": the workstation has a pole display
    QString CustomerDisplayModel; // "1" is the only model that is driven
    QString CustomerDisplayCom;   // "COM1" ... "COM9"

    bool hasCashBox() const { return isCashBox == QLatin1String("y"); }
    bool hasCustomerDisplay() const { return isCustomerDisplay == QLatin1String("y"); }
};

// The settings of a Sys_LocalConfig row; of the data module's row when no record is given.
CheckoutDevices checkoutDevicesFrom(const QSqlRecord& localConfig);
CheckoutDevices currentCheckoutDevices();

// Opens the cash drawer by starting the drawer program (no arguments, detached), which must
// lie inside the program folder's TooL/ (devices/cashdrawer). `manual`:
// the cashier asked for it (弹钱箱); after a checkout a workstation without a drawer is
// passed over silently. Every problem is told in an information box; returns whether the
// program was started (or, after a checkout, whether there was nothing to do).
bool OpenCashDrawer(const CheckoutDevices& devices, bool manual);

// The customer display: opened when the checkout dialog shows (an open that fails says
// "固显初始化失败!"; an error while opening is ignored), and given the due amount as shown
// after every recalculation. Both do nothing on a workstation without a display.
void OpenCustomerDisplay(const CheckoutDevices& devices);
void ShowDueOnCustomerDisplay(const CheckoutDevices& devices, const QString& dueText);

} // namespace vadu::orderdesk
