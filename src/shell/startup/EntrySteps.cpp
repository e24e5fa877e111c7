#include "shell/startup/EntrySteps.h"

#include "framework/MessageBox.h"
#include "framework/PubDM.h"

namespace vadu::shell {

bool runLoginStep(QWidget* owner) {
    Q_UNUSED(owner);
    // Replaced by the login dialog.
    const QString machine = PubDM() ? PubDM()->machineName() : QString();
    ShowInfoMsg(
        QStringLiteral("数据库已连接，本机[%1]的设置已就绪。\n登录功能尚未提供，程序将退出。")
            .arg(machine));
    return false;
}

int runMainWindowStep() {
    // Replaced by the main window.
    return 0;
}

} // namespace vadu::shell
