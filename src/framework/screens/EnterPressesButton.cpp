#include "framework/screens/EnterPressesButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace vadu::framework {

namespace {

class EnterPressesButton : public QObject {
public:
    explicit EnterPressesButton(QPushButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (button_->isEnabled())
            button_->click();
        return true;
    }

private:
    QPushButton* button_;
};

} // namespace

void pressByEnter(QPushButton* button) {
    new EnterPressesButton(button);
}

} // namespace vadu::framework
