#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

namespace vadu {

// What a message box would show: the title, icon, text, and whether it asks Yes/No.
struct MessageRequest {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    bool question = false;
};

// The program's message boxes. Every screen speaks through these routines; the title, icon
// and buttons are fixed per routine. The handler can be replaced (tests script the answers
// and record what was shown); the default shows a modal QMessageBox with Chinese buttons.
void ShowWarningMsg(const QString& text); // "操作提示", warning
void ShowInfoMsg(const QString& text);    // "提示信息", information
void ShowErrorMsg(const QString& text);   // "操作错误", error
bool ConfirmMsg(const QString& text);     // "操作确认", Yes/No, Yes is the default
bool ConfirmMsgEx(const QString& text);   // same box as ConfirmMsg
// Plain boxes of the login, lock screen, business-date check and card readers ("提示") and of
// the desk tools ("警告").
void ShowPlainMsg(const QString& text, QMessageBox::Icon icon = QMessageBox::Information);
void ShowAlertMsg(const QString& text);

// Shows any request; returns true for Yes on a question. A box about the lost connection
// is shown once per operator action: the reads that fail after it in the same action, or
// while it waits, show none of their own.
bool showMessage(const MessageRequest& request);

using MessageHandler = std::function<bool(const MessageRequest&)>;
// Replaces the handler; returns the previous one. An empty handler restores the default.
MessageHandler setMessageHandler(MessageHandler handler);

// Test helper: records every box and answers questions from a script (default answer when
// the script is empty). Restores the previous handler when destroyed.
class ScriptedMessages {
public:
    explicit ScriptedMessages(bool defaultAnswer = true);
    ~ScriptedMessages();
    void answer(bool yes) { answers_.push_back(yes); }
    const std::vector<MessageRequest>& shown() const { return shown_; }
    QString lastText() const { return shown_.empty() ? QString() : shown_.back().text; }
    QString lastTitle() const { return shown_.empty() ? QString() : shown_.back().title; }
    void clear() { shown_.clear(); }

private:
    bool defaultAnswer_;
    std::vector<bool> answers_;
    std::vector<MessageRequest> shown_;
    MessageHandler previous_;
};

} // namespace vadu
