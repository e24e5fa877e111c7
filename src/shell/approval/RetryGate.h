#pragma once

#include "shell/approval/RetryDelay.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace vadu::shell {

// Holds a password dialog's confirm button disabled while a RetryDelay runs, so the screen
// stays responsive (no sleeping) and no try can be made before the wait is over. Enter in a
// password field bypasses the button, so the dialog asks `isOpen()` before every check.
class RetryGate : public QObject {
    Q_OBJECT

public:
    RetryGate(RetryDelay& delay, QWidget* button, QObject* parent);

    // Whether a try may be made now.
    bool isOpen() const;
    // A wrong password: counts it and holds the button for the wait.
    void failed();
    // A right password: clears the count.
    void succeeded();
    // Holds the button for what is left of the wait and frees it when the wait is over. The
    // timer calls it at the wait's end; a dialog calls it when shown, as a wait may have
    // started in an earlier one; tests call it after moving the injected clock.
    void recheck();

    QTimer* timer() const { return timer_; }

private:
    RetryDelay& delay_;
    QPointer<QWidget> button_;
    QTimer* timer_;
};

} // namespace vadu::shell
