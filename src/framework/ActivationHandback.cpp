#include "framework/ActivationHandback.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vadu {

namespace {

// How long after a dialog went the program waits for the window system to leave no window
// active (it may say so only after the dialog's window is gone); past that, a window losing
// the activation is the operator's doing (another program), not the dialog's.
constexpr int kSettleMs = 1000;

// Gives `back` the activation when, as the dialog goes, no window of the program keeps it.
// Lives until `back` has it, another window took it, or the window system settled.
class PendingReturn : public QObject {
public:
    explicit PendingReturn(QWidget* back) : QObject(back), back_(back) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (isGone(now))
                giveBack();
            else
                deleteLater(); // back has it again, or another window took it
        });
        QTimer::singleShot(kSettleMs, this, [this] { delete this; });
        if (isGone(QGuiApplication::focusWindow()))
            giveBack();
    }

private:
    // No window has the activation, or one that is no longer shown (the dialog's own, its
    // activation arriving after it went).
    static bool isGone(const QWindow* focus) { return !focus || !focus->isVisible(); }

    void giveBack() {
        // A modal box opened meanwhile keeps the keyboard; it hands it back when it goes.
        const QWidget* modal = QApplication::activeModalWidget();
        if (back_->isVisible() && (!modal || modal == back_))
            back_->activateWindow();
    }

    QWidget* back_;
};

} // namespace

ActivationHandback::ActivationHandback(QWidget* dialog) : QObject(dialog) {}

void ActivationHandback::watch(QWidget* dialog) {
    dialog->installEventFilter(new ActivationHandback(dialog));
}

bool ActivationHandback::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* dialog = static_cast<QWidget*>(watched);
    // A page is no dialog: in its tab it is no window at all, and shown alone (a page
    // without the main window) it is a plain window, which nothing opened.
    if (!dialog->isWindow() || dialog->windowType() == Qt::Window || event->spontaneous())
        return false;
    if (event->type() == QEvent::Show) {
        QWidget* active = QApplication::activeWindow();
        if (!active || active == dialog)
            active = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        cameFrom_ = active;
        return false;
    }
    QWidget* back = cameFrom_;
    cameFrom_ = nullptr;
    if (back && back != dialog && back->isVisible())
        new PendingReturn(back);
    return false;
}

} // namespace vadu
