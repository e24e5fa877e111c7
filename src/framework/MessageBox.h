#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vadu {

// What a message box would show: the title, icon, text, whether it asks Yes/No, and whether
// it also offers 取消 (a question whose No would drop the operator's work).
struct MessageRequest {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    bool question = false;
    bool canStay = false;
};

// The answer to the question whether to save work in progress: Yes saves it, No drops it, and
// 取消 or Esc stays where the operator was with the work kept.
enum class SaveAnswer { Save, Discard, Stay };

// The program's message boxes. Every screen speaks through these routines; the title, icon
// and buttons are fixed per routine. The handler can be replaced (tests script the answers
// and record what was shown); the default shows a modal QMessageBox with Chinese buttons.
void ShowWarningMsg(const QString& text); // "操作提示", warning
void ShowInfoMsg(const QString& text);    // "提示信息", information
void ShowErrorMsg(const QString& text);   // "操作错误", error
bool ConfirmMsg(const QString& text);     // "操作确认", Yes/No, Yes is the default
bool ConfirmMsgEx(const QString& text);   // same box as ConfirmMsg
// "操作确认" with 是/否/取消 for work that No would drop; Esc means 取消, never No.
SaveAnswer AskSaveMsg(const QString& text);
// Plain boxes of the login, lock screen, business-date check and card readers ("提示") and of
// the desk tools ("警告").
void ShowPlainMsg(const QString& text, QMessageBox::Icon icon = QMessageBox::Information);
void ShowAlertMsg(const QString& text);

// Whether a message box is open (waiting for the operator's answer).
bool messageBoxOpen();
// Runs `step` in `context`'s thread once no message box is open: queued at once when none is,
// else after the last open box was answered. Work that would open a box of its own (a refusal
// told again as its grid comes into sight) waits for the question in front of the operator.
// Nothing runs when `context` is gone by then.
void afterOpenBoxes(QObject* context, std::function<void()> step);

// Shows any request; returns true for Yes on a question. A box about the lost connection
// is shown once per operator action: the reads that fail after it in the same action, or
// while it waits, show none of their own. Once it was shown, the work of timers
// (BackgroundRead) shows none until the shared connection has been reopened: one outage, one
// box, however long it lasts; the operator's next action shows it again.
// Likewise, once this workstation learnt that another one restored the database
// (db::restore_gate::restoreDoneText), timers show that box no more after the first time; each
// operator action is refused with it once.
bool showMessage(const MessageRequest& request);

// A handler answers true (Yes), false (No), or nothing for 取消/Esc; a box without 取消 reads
// nothing as No.
using MessageHandler = std::function<std::optional<bool>(const MessageRequest&)>;
// Replaces the handler; returns the previous one. An empty handler restores the default.
MessageHandler setMessageHandler(MessageHandler handler);

// Test helper: records every box and answers questions from a script (default answer when
// the script is empty). Restores the previous handler when destroyed. A box shown while a
// transaction is open on the shared connection is a fault (it waits for the operator while
// another workstation's writes wait or fail): its text is kept in insideTransaction() and
// given to the reporter set with setInsideTransactionReporter (the tests fail on it).
class ScriptedMessages {
public:
    explicit ScriptedMessages(bool defaultAnswer = true);
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void answer(bool yes) { answers_.push_back(yes); }
    // Answers the next question with 取消 (Esc).
    void answerStay() { answers_.push_back(std::nullopt); }
    const std::vector<MessageRequest>& shown() const { return shown_; }
    // The texts of the boxes shown, in order.
    QStringList texts() const;
    QString lastText() const { return shown_.empty() ? QString() : shown_.back().text; }
    QString lastTitle() const { return shown_.empty() ? QString() : shown_.back().title; }
    // The texts of the boxes shown while a transaction was open.
    const QStringList& insideTransaction() const { return insideTransaction_; }
    void clear() { shown_.clear(); }

    using InsideTransactionReporter = std::function<void(const QString& text)>;
    static void setInsideTransactionReporter(InsideTransactionReporter reporter);

private:
    bool defaultAnswer_;
    std::vector<std::optional<bool>> answers_;
    std::vector<MessageRequest> shown_;
    QStringList insideTransaction_;
    MessageHandler previous_;
};

} // namespace vadu
