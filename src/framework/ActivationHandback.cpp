#include "framework/ActivationHandback.h"

#include <QApplication>
#include <QDialog>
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

// A window that something opened over another and that goes again: a dialog, message box,
// chooser or pick list, Qt's own included. A page is none: in its tab it is no window at all,
// and shown alone it is a plain window that nothing opened. Menus, completers and tooltips
// neither: they never take the activation.
bool isDialogWindow(const QWidget* w) {
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    case Qt::Popup:
        return qobject_cast<const QDialog*>(w) != nullptr; // a drop-down dialog
    default:
        return true;
    }
}

bool isShownWindow(const QWidget* w, const QWidget* dialog) {
    return w && w != dialog && w->isVisible();
}

} // namespace

ActivationHandback::ActivationHandback() : QObject(QCoreApplication::instance()) {}

void ActivationHandback::watchAll() {
    static QPointer<ActivationHandback> watcher;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new ActivationHandback;
    QCoreApplication::instance()->installEventFilter(watcher);
}

QWidget* ActivationHandback::cameFrom(QWidget* dialog) {
    QWidget* active = QApplication::activeWindow();
    if (isShownWindow(active, dialog))
        return active;
    if (QWidget* parent = dialog->parentWidget(); parent && isShownWindow(parent->window(), dialog))
        return parent->window();
    return nullptr;
}

bool ActivationHandback::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->spontaneous() || !isDialogWindow(widget))
        return false;
    if (type == QEvent::Show) {
        cameFrom_.insert(widget, cameFrom(widget));
        return false;
    }
    const QPointer<QWidget> back = cameFrom_.take(widget);
    if (back && back != widget && back->isVisible())
        new PendingReturn(back);
    return false;
}

} // namespace vadu
