#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vadu {

// Gives the window a dialog or pick list came from its activation back when the dialog is
// hidden, however it was shown (exec(), open(), show()) and however it goes (a button, Esc,
// close(), deleted while shown). A window manager does that itself; a desk without one (a
// kiosk X session) would otherwise be left with no window active once the window system has
// let the dialog go, so that the page's keys and shortcuts stopped answering until a click.
// The window it came from is the one active when the dialog was shown (else its parent's
// window); that window's own focus widget then gets the keyboard again. Pages (in a tab, or
// alone as a plain window) are left alone.
class ActivationHandback : public QObject {
public:
    // Watches `dialog` from now on; the watcher goes with it.
    static void watch(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ActivationHandback(QWidget* dialog);

    QPointer<QWidget> cameFrom_;
};

} // namespace vadu
