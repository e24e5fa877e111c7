#include "framework/X11KeyRelay.h"

#include "framework/ModalKeyHold.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <xcb/xcb.h>

namespace vadu {

namespace {

// Takes the X key events before Qt does. One that Qt would drop at a window blocked by a modal
// window waits in the hold; when the modal window has the keyboard, it is sent again to that
// window by the X server (a synthetic event, which Qt reads with the modifiers it carries), so
// that it comes back through Qt's own keyboard handling. Keys pressed while sent ones are still
// on their way are sent after them, so that none overtakes another.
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
        if (event->response_type & kSentFlag) {
            if (onTheirWay_ > 0)
                --onTheirWay_;
            return false;
        }
        xcb_key_press_event_t key;
        std::memcpy(&key, event, sizeof key);
        if (onTheirWay_ > 0)
            return sendToFocusWindow(key);
        return hold_->hold([this, key] { sendToFocusWindow(key); });
    }

private:
    static constexpr uint8_t kSentFlag = 0x80;

    // True when it was sent (it then comes back as a synthetic event).
    bool sendToFocusWindow(xcb_key_press_event_t key) {
        const QWindow* focus = QGuiApplication::focusWindow();
        if (!focus)
            return false;
        key.event = static_cast<xcb_window_t>(focus->winId());
        key.child = XCB_NONE;
        char bytes[32] = {};
        static_assert(sizeof key <= sizeof bytes);
        std::memcpy(bytes, &key, sizeof key);
        // No event mask: the X server gives it to the client that made the window, this one.
        xcb_send_event(connection_, false, key.event, XCB_EVENT_MASK_NO_EVENT, bytes);
        xcb_flush(connection_);
        ++onTheirWay_;
        return true;
    }

    xcb_connection_t* connection_;
    ModalKeyHold* hold_;
    int onTheirWay_ = 0;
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
