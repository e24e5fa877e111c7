#include "framework/ActivationHandback.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace vadu {

namespace {

// How long after a dialog went the program waits for the window system to leave no window
// active (it may say so only after the dialog's window is gone); past that, a window losing
// the activation is the operator's doing (another program), not the dialog's.
constexpr int kSettleMs = 1000;

// Gives the window the dialog came from the activation when, as the dialog goes, no window of
// the program keeps it. Which window that is is asked again at that moment (`target`): the one
// it came from may have gone meanwhile too (a checkout closing just after its box). Lives until
// that window has it, another window took it, or the window system settled.
class PendingReturn : public QObject {
public:
    PendingReturn(QObject* owner, std::function<QWidget*()> target)
        : QObject(owner), target_(std::move(target)) {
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
        QWidget* back = target_();
        // A modal box opened meanwhile keeps the keyboard; it hands it back when it goes.
        const QWidget* modal = QApplication::activeModalWidget();
        if (back && (!modal || modal == back || !modal->isVisible()))
            back->activateWindow();
    }

    std::function<QWidget*()> target_;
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

// The program's main window: the plain window shown (the first, should there be several).
QWidget* mainWindow(const QWidget* going) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Window && isShownWindow(w, going))
            return w;
    return nullptr;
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

QWidget* ActivationHandback::nearestShown(QWidget* window, const QWidget* going) const {
    // A chain is short; the bound only guards against a loop of windows that came from each
    // other.
    for (int step = 0; window && step < 32; ++step) {
        if (isShownWindow(window, going))
            return window;
        const auto origin = cameFrom_.constFind(window);
        window = origin != cameFrom_.cend() && origin->dialog ? origin->back.data() : nullptr;
    }
    return mainWindow(going);
}

QWidget* ActivationHandback::cameFrom(QWidget* dialog) const {
    if (QWidget* active = QApplication::activeWindow(); active && active != dialog)
        return nearestShown(active, dialog);
    QWidget* parent = dialog->parentWidget();
    return nearestShown(parent ? parent->window() : nullptr, dialog);
}

bool ActivationHandback::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->spontaneous() || !isDialogWindow(widget))
        return false;
    if (type == QEvent::Show) {
        // Dialogs deleted since leave the chains.
        cameFrom_.removeIf([](const auto& entry) { return !entry.value().dialog; });
        cameFrom_.insert(widget, {widget, cameFrom(widget)});
        return false;
    }
    const auto origin = cameFrom_.constFind(widget);
    if (origin == cameFrom_.cend())
        return false;
    // The window it came from, or, where that went meanwhile, the nearest of its chain.
    const QPointer<QWidget> from = origin->back;
    const QPointer<QWidget> going = widget;
    new PendingReturn(this, [this, from, going] { return nearestShown(from, going); });
    return false;
}

} // namespace vadu
