#include "framework/X11KeyRelay.h"

#include "framework/ModalKeyHold.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <xcb/xcb.h>

namespace vadu {

namespace {

// How long the relay waits for an X event it asked for (a key it sent again, the mark of a
// question shown) before it takes that event as lost and lets the keys on: a window destroyed
// meanwhile takes such an event with it.
constexpr int kLostEventMs = 500;

// How long after a question got the keyboard a key still counts as typed ahead: nobody reads a
// question and answers it faster, while a key meant for the page may come that late (the
// window manager gives the question the keyboard within a few milliseconds of Ctrl+D).
constexpr int32_t kQuestionUnreadMs = 250;

// Takes the X key events before Qt does, and lets them on one at a time, in the order pressed.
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
// pressed: keys read while sent ones are still on their way wait behind them, and no key is sent
// again before every key sent earlier came back, so a scanner's keys never overtake each other.
//
// A question that takes only keys pressed once it is shown (takeOnlyKeysPressedAfterShown)
// drops the keys waiting when it gets the keyboard, and marks that moment on the X server (a
// property change, whose notice comes back in the stream of events after every key pressed
// before it, stamped with the server's time): every key read before that notice, and every key
// pressed less than kQuestionUnreadMs after it, was pressed before the clerk could have read the
// question, and goes nowhere.
class X11KeyRelay : public QObject, public QAbstractNativeEventFilter {
public:
    X11KeyRelay(xcb_connection_t* connection, QObject* parent)
        : QObject(parent), connection_(connection), lostGuard_(new QTimer(this)) {
        // Before the key hold hears of it: the keys waiting for a question go nowhere.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &X11KeyRelay::focusMoved);
        hold_ = new ModalKeyHold(this);
        lostGuard_->setSingleShot(true);
        lostGuard_->setInterval(kLostEventMs);
        connect(lostGuard_, &QTimer::timeout, this, [this] {
            onTheirWay_ = 0;
            marksOnTheirWay_ = 0;
            sendWaiting();
        });
        static const char name[] = "_VADU_QUESTION_SHOWN";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, false, sizeof name - 1, name), nullptr);
        if (reply) {
            shownMark_ = reply->atom;
            std::free(reply);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~kSentFlag;
        if (kind == XCB_PROPERTY_NOTIFY && shownMark_ != XCB_ATOM_NONE) {
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notice->atom != shownMark_)
                return false;
            if (marksOnTheirWay_ == 0)
                return true; // one the relay took as lost
            questionShownAt_ = notice->time;
            questionUnread_ = true;
            if (marksOnTheirWay_ > 0 && --marksOnTheirWay_ == 0)
                sendWaiting();
            return true;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        xcb_key_press_event_t key;
        std::memcpy(&key, event, sizeof key);
        const bool sentAgain = (event->response_type & kSentFlag) && onTheirWay_ > 0;
        if (sentAgain) {
            --onTheirWay_;
            lostGuard_->start();
        }
        if (marksOnTheirWay_ > 0 || typedAheadOfQuestion(key))
            return true; // pressed before the question could be read: it goes nowhere
        if (sentAgain) {
            // The oldest key not yet delivered: it goes before every key waiting here, unless
            // older ones wait (those sent with it that came back first).
            if (busy_ || forModal_ || sentAgainWaiting_ > 0) {
                waiting_.insert(waiting_.begin() + sentAgainWaiting_++, key);
                if (onTheirWay_ == 0)
                    sendWaiting();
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

    // A question that takes only later keys has the keyboard: the keys waiting now, and those
    // read until the X server's notice of this moment, were pressed before.
    void focusMoved(QWindow* now) {
        const QWidget* modal = QApplication::activeModalWidget();
        if (!now || shownMark_ == XCB_ATOM_NONE || !takesOnlyKeysPressedAfterShown(modal) ||
            !modal->isVisible() || modal->windowHandle() != now)
            return;
        // An empty append changes nothing but makes the X server send its notice.
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND,
                            static_cast<xcb_window_t>(now->winId()), shownMark_, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(connection_);
        ++marksOnTheirWay_;
        lostGuard_->start();
        waiting_.clear();
        sentAgainWaiting_ = 0;
    }

    // Whether `key` was pressed so soon after the last question got the keyboard that nobody
    // can have read it.
    bool typedAheadOfQuestion(const xcb_key_press_event_t& key) {
        // Only while the question is up: keys after it went take their usual way.
        if (!questionUnread_ || !takesOnlyKeysPressedAfterShown(QApplication::activeModalWidget()))
            return questionUnread_ = false;
        // The server's time in milliseconds wraps around: the difference is what counts.
        if (static_cast<int32_t>(key.time - questionShownAt_) < kQuestionUnreadMs)
            return true;
        questionUnread_ = false;
        return false;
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

    // Sends the waiting keys again, in order, to the window that has the keyboard, once every
    // key sent before came back (so that none of them overtakes these).
    void sendWaiting() {
        if (busy_ || forModal_ || onTheirWay_ > 0 || marksOnTheirWay_ > 0 || waiting_.empty())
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
        if (onTheirWay_ > 0)
            lostGuard_->start();
        waiting_.clear();
        sentAgainWaiting_ = 0;
    }

    xcb_connection_t* connection_;
    ModalKeyHold* hold_ = nullptr;
    QTimer* lostGuard_;
    xcb_atom_t shownMark_ = XCB_ATOM_NONE;
    std::deque<xcb_key_press_event_t> waiting_;
    std::ptrdiff_t sentAgainWaiting_ = 0; // the keys sent again that wait at the front
    int onTheirWay_ = 0;                  // keys sent again, not yet read back
    int marksOnTheirWay_ = 0;             // questions shown whose mark is not yet read back
    xcb_timestamp_t questionShownAt_ = 0; // the server's time of the last question's mark
    bool questionUnread_ = false;         // keys may still come too soon after that mark
    bool busy_ = false;                   // a key went on to Qt in this pass of the event loop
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
