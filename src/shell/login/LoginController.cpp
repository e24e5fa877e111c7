/*
 * Runs the login rules. login and enterInUserField refuse a user text that IniFile cannot store,
 * then call CheckLogin. A success goes through succeed, which finds the shift, writes the login
 * log row and warns if saving failed. A failure goes through fail, which spends one of tries_. The
 * constructor fills in the two defaults: the server clock and WriteOperationLog.
 */
#include "shell/login/LoginController.h"

#include "db/IniFile.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/routines/SharedRoutines.h"
#include "shell/login/LoginCheck.h"
#include "shell/login/Shift.h"

namespace vadu::shell {

const QString LoginController::kRefusedText = QStringLiteral("用户名/密码错误或用户已停用,请重输!");
const QString LoginController::kBadUserText =
    QStringLiteral("用户名或卡号中不能含有换行、制表符等控制字符,请重输!");

LoginController::LoginController(std::function<QDateTime()> serverNow,
                                 std::function<void(const QString&, const QString&)> writeLog)
    : serverNow_(std::move(serverNow)), writeLog_(std::move(writeLog)) {
    // Besides reading the time, the default clock sets the local clock to the server's time
    // whenever the server answers.
    if (!serverNow_) {
        serverNow_ = [] {
            // The server's time; the workstation's when the server gives none.
            const QDateTime server = Clock::serverNow();
            if (!server.isValid())
                return Clock::now();
            SyncLocalClock(server);
            return server;
        };
    }
    if (!writeLog_) {
        writeLog_ = [](const QString& name, const QString& code) { WriteOperationLog(name, code); };
    }
}

LoginController::Outcome LoginController::login(const QString& userText, const QString& password) {
    if (!db::IniFile::storable(userText))
        return Outcome::BadUserText;
    if (!CheckLogin(userText, password))
        return fail();
    return succeed(userText);
}

LoginController::Outcome LoginController::enterInUserField(const QString& userText,
                                                           const QString& password) {
    if (!db::IniFile::storable(userText))
        return Outcome::BadUserText;
    // A success goes on through login, which checks the user a second time before logging in.
    if (CheckLogin(userText, password))
        return login(userText, password);
    if (password.isEmpty())
        return Outcome::FocusPassword;
    return fail();
}

LoginController::Outcome LoginController::succeed(const QString& userText) {
    bool saved = true;
    QString error;
    // A failed save of the shift or last user does not stop the login; it only ends in the warning
    // below.
    shift_ = DetermineShift(userText, serverNow_(), &saved, &error);
    writeLog_(QStringLiteral("用户登录"), QStringLiteral("1"));
    if (!saved)
        ShowWarningMsg(error);
    return Outcome::LoggedIn;
}

LoginController::Outcome LoginController::fail() {
    --tries_;
    // Starting from 3, the third failure brings tries_ to 0 and ends the program.
    return tries_ <= 0 ? Outcome::EndProgram : Outcome::Refused;
}

} // namespace vadu::shell
