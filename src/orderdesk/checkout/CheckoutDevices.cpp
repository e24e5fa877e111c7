#include "orderdesk/checkout/CheckoutDevices.h"

#include "devices/cashdrawer/CashDrawerProgram.h"
#include "devices/display/Pub_PosCheckLed.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"

#include <QProcess>

namespace vadu::orderdesk {

namespace {
QString text(const QSqlRecord& record, const char* field) {
    const int index = record.indexOf(QLatin1String(field));
    return index < 0 ? QString() : record.value(index).toString().trimmed();
}
// The display mode in which the display shows an amount.
const QString kAmountMode = QStringLiteral("2");
} // namespace

CheckoutDevices checkoutDevicesFrom(const QSqlRecord& localConfig) {
    CheckoutDevices d;
    d.isCashBox = text(localConfig, "isCashBox");
    d.CashBoxPath = text(localConfig, "CashBoxPath");
    d.isCustomerDisplay = text(localConfig, "isCustomerDisplay");
    d.CustomerDisplayModel = text(localConfig, "CustomerDisplayModel");
    d.CustomerDisplayCom = text(localConfig, "CustomerDisplayCom");
    return d;
}

CheckoutDevices currentCheckoutDevices() {
    return PubDM() ? checkoutDevicesFrom(PubDM()->qrySys_LocalConfig()) : CheckoutDevices{};
}

bool OpenCashDrawer(const CheckoutDevices& devices, bool manual) {
    if (!devices.hasCashBox()) {
        if (!manual)
            return true;
        ShowInfoMsg(QStringLiteral("请在[本机参数][外接设备]启用钱箱!"));
        return false;
    }
    const QString path = devices.CashBoxPath;
    if (path.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请在[本机参数][外接设备]设置钱箱程序!"));
        return false;
    }
    // Checked again here, whatever was saved: the row is shared and may have been changed
    // behind the settings dialog. Only a program inside TooL/ is ever started.
    const devices::CashDrawerProgram program = devices::checkCashDrawerProgram(path);
    if (!program.accepted()) {
        ShowInfoMsg(program.message);
        return false;
    }
    // The program's answer is not waited for; one that cannot be started at all (not
    // executable, not a program) means there is no usable drawer.
    if (!QProcess::startDetached(program.program, {})) {
        ShowInfoMsg(QStringLiteral("没有安装钱箱或打印机不支持此钱箱,请查证!"));
        return false;
    }
    return true;
}

void OpenCustomerDisplay(const CheckoutDevices& devices) {
    if (!devices.hasCustomerDisplay())
        return;
    bool opened = true;
    try {
        opened = devices::PosLedOpen(devices.CustomerDisplayCom, devices.CustomerDisplayModel);
    } catch (...) {
        return; // an error while opening is not the cashier's concern
    }
    if (!opened)
        ShowInfoMsg(QStringLiteral("固显初始化失败!"));
}

void ShowDueOnCustomerDisplay(const CheckoutDevices& devices, const QString& dueText) {
    if (!devices.hasCustomerDisplay())
        return;
    try {
        devices::PosLedShow(devices.CustomerDisplayModel, kAmountMode, dueText);
    } catch (...) {
    }
}

} // namespace vadu::orderdesk
