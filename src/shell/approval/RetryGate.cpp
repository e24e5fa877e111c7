/*
 * Ties a RetryDelay to a button. After each fail or success it re-reads the remaining wait and
 * disables the button while a wait runs. It also arms a single-shot timer that calls recheck again
 * when the wait ends, so the button comes back on by itself.
 */
#include "shell/approval/RetryGate.h"

#include <QTimer>
#include <QWidget>

namespace vadu::shell {

RetryGate::RetryGate(RetryDelay& delay, QWidget* button, QObject* parent)
    : QObject(parent), delay_(delay), button_(button), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &RetryGate::recheck);
}

bool RetryGate::isOpen() const {
    return delay_.remaining().count() == 0;
}

void RetryGate::failed() {
    delay_.fail();
    recheck();
}

void RetryGate::succeeded() {
    delay_.succeed();
    recheck();
}

void RetryGate::recheck() {
    const auto left = delay_.remaining();
    if (button_)
        button_->setEnabled(left.count() == 0);
    if (left.count() > 0)
        timer_->start(int(left.count()));
    else
        timer_->stop();
}

} // namespace vadu::shell
