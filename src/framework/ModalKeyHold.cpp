#include "framework/ModalKeyHold.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace vadu {

namespace {

// Whether `window` belongs to `modal` (the modal window itself, or one it opened).
bool isWithin(const QWindow* window, const QWindow* modal) {
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == modal)
            return true;
    return false;
}

// Whether the modal window shown on top blocks `window`, as Qt reads it: an application-modal
// window blocks every other window, a window-modal one the windows it stands over.
bool isBlocked(const QWindow* window) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal || !modal->isVisible() || isWithin(window, modal))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    return isWithin(modal, window);
}

const char* const kOnlyLaterKeys = "vaduOnlyKeysPressedAfterShown";

} // namespace

void takeOnlyKeysPressedAfterShown(QWidget* window) {
    window->setProperty(kOnlyLaterKeys, true);
}

bool takesOnlyKeysPressedAfterShown(const QWidget* window) {
    return window && window->property(kOnlyLaterKeys).toBool();
}

ModalKeyHold::ModalKeyHold(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ModalKeyHold::focusMoved);
}

bool ModalKeyHold::keysWouldBeDropped() {
    // An open menu or drop-down takes the keys even over a modal window.
    return !QApplication::activePopupWidget() && isBlocked(QGuiApplication::focusWindow());
}

bool ModalKeyHold::hold(Delivery deliver, Delivery dropped) {
    if (!modal_ || !modal_->isVisible())
        drop(); // the modal window went before it had the keyboard
    if (waiting_.empty()) {
        if (!keysWouldBeDropped())
            return false;
        modal_ = QGuiApplication::modalWindow();
    }
    waiting_.push_back({std::move(deliver), std::move(dropped)});
    return true;
}

void ModalKeyHold::drop() {
    std::vector<Waiting> keys;
    keys.swap(waiting_);
    for (const Waiting& key : keys)
        if (key.dropped)
            key.dropped();
}

void ModalKeyHold::focusMoved(QWindow* now) {
    if (waiting_.empty())
        return;
    if (modal_ && modal_->isVisible() && now && isWithin(now, modal_)) {
        // The modal window has the keyboard: the keys go to it in the order typed.
        std::vector<Waiting> keys;
        keys.swap(waiting_);
        for (const Waiting& key : keys)
            key.deliver();
        return;
    }
    if (!modal_ || !modal_->isVisible())
        drop(); // it went before it had the keyboard
}

} // namespace vadu
