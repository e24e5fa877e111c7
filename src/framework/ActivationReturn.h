#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vadu {

// Gives the window that was active when it was made its activation back once it goes (a
// modal box or dialog has closed). A window manager does that itself; a desk running without
// one (a kiosk X session) would otherwise leave no window active, and the page's shortcuts
// (Ctrl+S) would stop answering while typing still reached it.
class ActivationReturn {
public:
    ActivationReturn() : owner_(QApplication::activeWindow()) {}
    explicit ActivationReturn(QWidget* window) : owner_(window) {}
    ~ActivationReturn() {
        if (owner_ && owner_->isVisible() && !owner_->isActiveWindow())
            owner_->activateWindow();
    }
    ActivationReturn(const ActivationReturn&) = delete;
    ActivationReturn& operator=(const ActivationReturn&) = delete;
    QWidget* owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
};

} // namespace vadu
