#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace vadu::shell {

// The login dialog's rules without its widgets: three tries for the whole run, the check of
// user and password, and on success the shift and the login row of the operation log.
class LoginController {
public:
    enum class Outcome {
        LoggedIn,      // close the dialog with OK: the main window comes next
        Refused,       // show kRefusedText ("提示") and put the focus into the password
        EndProgram,    // the last try failed: close the dialog without a message
        FocusPassword, // Enter in the user field found nobody: move on to the password
        BadUserText,   // show kBadUserText and put the focus into the user field
    };

    static const QString kRefusedText;
    // A user id or card number with a line break or another control character is refused
    // before anything is looked up, and costs no try: it is never remembered in UserSet.ini.
    static const QString kBadUserText;

    // `serverNow` gives the database server's current time (decides the shift);
    // `writeLog(name, code)` appends the operation-log row of the logged-in user. Empty
    // functions stand for the program's own: the server clock (which also synchronises the
    // program clock) and WriteOperationLog.
    explicit LoginController(std::function<QDateTime()> serverNow = {},
                             std::function<void(const QString&, const QString&)> writeLog = {});

    // "登录": checks user and password; a failure costs a try. DbError passes to the caller
    // and costs nothing.
    Outcome login(const QString& userText, const QString& password);
    // Enter in the user field: checks with whatever the password field holds and logs in when
    // that succeeds. With an empty password a failure is free (the operator simply goes on to
    // the password); with a password typed it counts as a try like "登录", so the limit
    // cannot be bypassed from the user field.
    Outcome enterInUserField(const QString& userText, const QString& password);

    int triesLeft() const { return tries_; }
    // The shift found at the last successful login.
    const QString& shiftCode() const { return shift_; }

private:
    Outcome succeed(const QString& userText);
    Outcome fail();

    std::function<QDateTime()> serverNow_;
    std::function<void(const QString&, const QString&)> writeLog_;
    int tries_ = 3;
    QString shift_;
};

} // namespace vadu::shell
