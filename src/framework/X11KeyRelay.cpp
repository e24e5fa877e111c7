#include "framework/X11KeyRelay.h"

#include "framework/ModalKeyHold.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <deque>
#include <xcb/xcb.h>

namespace vadu {

namespace {

// Takes the X key events before Qt does, and lets them on one at a time.
//
// Qt reads every event the X server has sent before it delivers any of them, and decides where
// a key goes only as it delivers it: when the first key of "02" opens a modal pick list, the
// second one, read with it, is then delivered to the window the list blocks, and dropped there.
// So a key is let on only once the key before it was delivered (the next pass of the event
// loop, which runs inside a list the key opened); a key read meanwhile waits here and is then
// sent again by the X server (a synthetic event, which Qt reads with the modifiers it carries),
// to be read again after it.
//
// A key that would reach a window blocked by a modal window waits until that window has the
// keyboard (ModalKeyHold), and is then sent again the same way. Waiting keys keep the order
// typed: keys read while sent ones are still on their way wait behind them.
class X11KeyRelay : public QObject, public QAbstractNativeEventFilter {
public:
    X11KeyRelay(xcb_connection_t* connection, QObject* parent)
        : QObject(parent), connection_(connection), hold_(new ModalKeyHold(this)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~kSentFlag;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        xcb_key_press_event_t key;
        std::memcpy(&key, event, sizeof key);
        const bool sentAgain = (event->response_type & kSentFlag) && onTheirWay_ > 0;
        if (sentAgain) {
            // The oldest key not yet delivered: it goes before every key waiting here.
            --onTheirWay_;
            if (busy_ || forModal_) {
                waiting_.insert(waiting_.begin() + sentAgainWaiting_++, key);
                return true;
            }
        } else if (busy_ || forModal_ || onTheirWay_ > 0 || !waiting_.empty()) {
            waiting_.push_back(key);
            return true;
        }
        if (ModalKeyHold::keysWouldBeDropped()) {
            waiting_.insert(waiting_.begin() + sentAgainWaiting_++, key);
            forModal_ = hold_->hold([this] { modalReady(); }, [this] { modalGone(); });
            if (forModal_)
                return true;
            waiting_.erase(waiting_.begin() + --sentAgainWaiting_);
        }
        letOn();
        return false;
    }

private:
    static constexpr uint8_t kSentFlag = 0x80;

    // The key goes on to Qt now; the next one waits for the next pass of the event loop.
    void letOn() {
        busy_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                busy_ = false;
                sendWaiting();
            },
            Qt::QueuedConnection);
    }

    void modalReady() {
        forModal_ = false;
        sendWaiting();
    }

    // The modal window went before it had the keyboard: the keys typed for it go nowhere.
    void modalGone() {
        forModal_ = false;
        waiting_.clear();
        sentAgainWaiting_ = 0;
    }

    // Sends the waiting keys again, in order, to the window that has the keyboard.
    void sendWaiting() {
        if (busy_ || forModal_ || waiting_.empty())
            return;
        const QWindow* focus = QGuiApplication::focusWindow();
        for (xcb_key_press_event_t key : waiting_) {
            if (!focus)
                break;
            key.event = static_cast<xcb_window_t>(focus->winId());
            key.child = XCB_NONE;
            char bytes[32] = {};
            static_assert(sizeof key <= sizeof bytes);
            std::memcpy(bytes, &key, sizeof key);
            // No event mask: the X server gives it to the client that made the window, this one.
            xcb_send_event(connection_, false, key.event, XCB_EVENT_MASK_NO_EVENT, bytes);
            ++onTheirWay_;
        }
        xcb_flush(connection_);
        waiting_.clear();
        sentAgainWaiting_ = 0;
    }

    xcb_connection_t* connection_;
    ModalKeyHold* hold_;
    std::deque<xcb_key_press_event_t> waiting_;
    std::ptrdiff_t sentAgainWaiting_ = 0; // the keys sent again that wait at the front
    int onTheirWay_ = 0;
    bool busy_ = false;     // a key went on to Qt in this pass of the event loop
    bool forModal_ = false; // the waiting keys wait for a modal window to have the keyboard
};

} // namespace

void relayKeysToOpeningModalWindows() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    static QPointer<X11KeyRelay> relay;
    if (!x11 || !x11->connection() || relay)
        return;
    relay = new X11KeyRelay(x11->connection(), qGuiApp);
    qGuiApp->installNativeEventFilter(relay);
}

} // namespace vadu
