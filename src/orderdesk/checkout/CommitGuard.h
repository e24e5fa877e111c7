#pragma once

#include <QString>

namespace vadu::orderdesk {

// Guards a dialog's commit against a second request while it runs (a key that arrives while
// the receipt prints, for instance), through the dialog's 'y'/'n' flag. A request that finds
// the flag 'y' is not entered: it must answer "not done" and run nothing, never report a
// commit it did not make. The flag goes back to 'n' however the attempt ends (a refusal, a
// rollback, an exception on the way) unless done() marked the commit as made; then it stays
// 'y' until the dialog closes.
class CommitGuard {
public:
    explicit CommitGuard(QString& flag) : flag_(flag), entered_(flag != QLatin1String("y")) {
        if (entered_)
            flag_ = QStringLiteral("y");
    }
    ~CommitGuard() {
        if (entered_ && !done_)
            flag_ = QStringLiteral("n");
    }
    CommitGuard(const CommitGuard&) = delete;
    CommitGuard& operator=(const CommitGuard&) = delete;

    bool entered() const { return entered_; }
    void done() { done_ = true; }

private:
    QString& flag_;
    bool entered_;
    bool done_ = false;
};

} // namespace vadu::orderdesk
