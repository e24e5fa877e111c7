#pragma once

#include "db/Database.h"
#include "framework/MessageBox.h"

#include <QStringList>
#include <deque>

namespace vadu::test {

// Records every message box and whether a transaction was open on the shared connection
// while it waited for the operator (it never may be: another workstation's writes would wait
// or fail meanwhile). Questions take the scripted answers, then `defaultAnswer`.
class BoxProbe {
public:
    explicit BoxProbe(bool defaultAnswer = true) {
        previous_ = setMessageHandler(
            [this, defaultAnswer](const MessageRequest& r) -> std::optional<bool> {
                shown << r.text;
                if (db::Database::inTransaction())
                    insideTransaction << r.text;
                if (!r.question)
                    return false;
                if (answers_.empty())
                    return defaultAnswer;
                const std::optional<bool> a = answers_.front();
                answers_.pop_front();
                return a;
            });
    }
    ~BoxProbe() { setMessageHandler(previous_); }
    BoxProbe(const BoxProbe&) = delete;
    BoxProbe& operator=(const BoxProbe&) = delete;

    void answer(bool yes) { answers_.push_back(yes); }
    // Answers the next question with 取消 (Esc).
    void answerStay() { answers_.push_back(std::nullopt); }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }

    QStringList shown;
    QStringList insideTransaction;

private:
    std::deque<std::optional<bool>> answers_;
    MessageHandler previous_;
};

} // namespace vadu::test
