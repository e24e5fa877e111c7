#include "framework/MessageBox.h"

#include "framework/BackgroundRead.h"
#include "framework/ModalKeyHold.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RestoreGate.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <utility>
#include <vector>

namespace vadu {

namespace {

std::optional<bool> showDefault(const MessageRequest& request) {
    QMessageBox box(request.icon, request.title, QString(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Callers join stored text (names, memos) into their messages: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    if (request.question) {
        // A question deletes, posts or overwrites: an Enter typed before it showed (meant for
        // the grid) must never answer it.
        takeOnlyKeysPressedAfterShown(&box);
        QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        QPushButton* stay = nullptr;
        if (request.canStay) {
            stay = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.setEscapeButton(stay);
        }
        box.setDefaultButton(yes);
        box.exec();
        if (box.clickedButton() == yes)
            return true;
        if (box.clickedButton() == no || !stay)
            return false;
        return std::nullopt;
    }
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return false;
}

MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

} // namespace

namespace {

// Whether a box about the lost connection is open, or was closed by the operator action
// that is still running: one outage makes one box, not one for every read that follows the
// failed step (a list refresh after it, a board timer while the box waits).
bool& lostConnectionShown() {
    static bool shown = false;
    return shown;
}

// The opening of the shared connection (Database::generation) under which the operator was
// last told that the connection is lost; empty when no outage is reported.
std::optional<quint64>& reportedOutage() {
    static std::optional<quint64> generation;
    return generation;
}

// Whether the operator was told of the outage that still lasts: the shared connection has
// not been reopened since the box, and it is broken (a statement found it so, or reopening it
// failed). A connection reopened since ends the outage; a later loss is a new one.
bool outageStillReported() {
    return reportedOutage() && *reportedOutage() == db::Database::generation() &&
           db::Database::isBroken();
}

// After another workstation restored the database, every transaction of this one is refused
// until the program starts again. The operator is told once by the work of timers, however
// long the program stays open; each of their own actions is refused with the same box, once
// per action.
struct RestoredElsewhereTold {
    bool ever = false;     // a box told it
    bool inAction = false; // the running operator action (or the box still open) told it
};

RestoredElsewhereTold& restoredElsewhereTold() {
    static RestoredElsewhereTold told;
    return told;
}

// The boxes open now, and the steps waiting for the last of them to be answered.
struct OpenBoxes {
    int count = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

OpenBoxes& openBoxes() {
    static OpenBoxes boxes;
    return boxes;
}

void runLater(QObject* context, std::function<void()> step) {
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

// Counts a box as open while it lives; the last one closed lets the waiting steps run.
class BoxOpen {
public:
    BoxOpen() { ++openBoxes().count; }
    ~BoxOpen() {
        if (--openBoxes().count > 0)
            return;
        for (auto& [context, step] : std::exchange(openBoxes().waiting, {}))
            if (context)
                runLater(context, std::move(step));
    }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;
};

std::optional<bool> ask(const MessageRequest& request) {
    const bool restored =
        !request.question && request.text.contains(db::restore_gate::restoreDoneText());
    if (restored) {
        RestoredElsewhereTold& told = restoredElsewhereTold();
        if (told.inAction || (told.ever && BackgroundRead::active()))
            return false;
        told.ever = true;
        told.inAction = true;
    }
    const bool lost = !request.question && request.text.contains(db::DbError::kConnectionLostText);
    if (lost) {
        if (lostConnectionShown())
            return false;
        // The work of a timer does not tell again what the operator already knows.
        if (BackgroundRead::active() && outageStillReported())
            return false;
        lostConnectionShown() = true;
        reportedOutage() = db::Database::generation();
    }
    std::optional<bool> answer;
    {
        const BoxOpen open;
        answer = handler() ? handler()(request) : showDefault(request);
    }
    // The next operator action may show it again.
    if (lost)
        QTimer::singleShot(0, [] { lostConnectionShown() = false; });
    if (restored)
        QTimer::singleShot(0, [] { restoredElsewhereTold().inAction = false; });
    return answer;
}

} // namespace

bool showMessage(const MessageRequest& request) {
    return ask(request).value_or(false);
}

bool messageBoxOpen() {
    return openBoxes().count > 0;
}

void afterOpenBoxes(QObject* context, std::function<void()> step) {
    if (!context)
        return;
    if (!messageBoxOpen()) {
        runLater(context, std::move(step));
        return;
    }
    openBoxes().waiting.emplace_back(context, std::move(step));
}

MessageHandler setMessageHandler(MessageHandler h) {
    MessageHandler previous = handler();
    handler() = std::move(h);
    return previous;
}

void ShowWarningMsg(const QString& text) {
    showMessage({QStringLiteral("操作提示"), QMessageBox::Warning, text, false});
}

void ShowInfoMsg(const QString& text) {
    showMessage({QStringLiteral("提示信息"), QMessageBox::Information, text, false});
}

void ShowErrorMsg(const QString& text) {
    showMessage({QStringLiteral("操作错误"), QMessageBox::Critical, text, false});
}

bool ConfirmMsg(const QString& text) {
    return showMessage({QStringLiteral("操作确认"), QMessageBox::Question, text, true});
}

bool ConfirmMsgEx(const QString& text) {
    return ConfirmMsg(text);
}

SaveAnswer AskSaveMsg(const QString& text) {
    const std::optional<bool> answer =
        ask({QStringLiteral("操作确认"), QMessageBox::Question, text, true, true});
    if (!answer)
        return SaveAnswer::Stay;
    return *answer ? SaveAnswer::Save : SaveAnswer::Discard;
}

void ShowPlainMsg(const QString& text, QMessageBox::Icon icon) {
    showMessage({QStringLiteral("提示"), icon, text, false});
}

void ShowAlertMsg(const QString& text) {
    showMessage({QStringLiteral("警告"), QMessageBox::Warning, text, false});
}

namespace {

ScriptedMessages::InsideTransactionReporter& insideTransactionReporter() {
    static ScriptedMessages::InsideTransactionReporter reporter;
    return reporter;
}

} // namespace

void ScriptedMessages::setInsideTransactionReporter(InsideTransactionReporter reporter) {
    insideTransactionReporter() = std::move(reporter);
}

ScriptedMessages::ScriptedMessages(bool defaultAnswer) : defaultAnswer_(defaultAnswer) {
    previous_ = setMessageHandler([this](const MessageRequest& request) -> std::optional<bool> {
        shown_.push_back(request);
        if (db::Database::inTransaction()) {
            insideTransaction_ << request.text;
            if (insideTransactionReporter())
                insideTransactionReporter()(request.text);
        }
        if (!request.question)
            return false;
        if (answers_.empty())
            return defaultAnswer_;
        const std::optional<bool> a = answers_.front();
        answers_.erase(answers_.begin());
        return a;
    });
}

ScriptedMessages::~ScriptedMessages() {
    setMessageHandler(previous_);
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const MessageRequest& r : shown_)
        out << r.text;
    return out;
}

} // namespace vadu
