#include "framework/pickers/PickerKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace vadu::framework {

namespace {

// Clicks the pick button (or triggers the edit's own pick icon) when the edit, or the button
// itself, gets the drop-down key.
class PickerKeyFilter : public QObject {
public:
    PickerKeyFilter(QLineEdit* edit, QAbstractButton* button) : QObject(edit), button_(button) {}
    PickerKeyFilter(QLineEdit* edit, QAction* icon) : QObject(edit), icon_(icon) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !isDropDownKey(static_cast<QKeyEvent*>(event)))
            return QObject::eventFilter(watched, event);
        // The key is the picker's even when the button cannot run now: it never reaches the
        // edit as typing.
        if (button_ && button_->isVisible() && button_->isEnabled())
            button_->click();
        auto* edit = qobject_cast<QLineEdit*>(parent());
        if (icon_ && icon_->isVisible() && icon_->isEnabled() && edit && edit->isEnabled())
            icon_->trigger();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
    QPointer<QAction> icon_;
};

} // namespace

bool isDropDownKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
           (event->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

void openPickerByKeys(QLineEdit* edit, QAbstractButton* button) {
    auto* keys = new PickerKeyFilter(edit, button);
    edit->installEventFilter(keys);
    button->installEventFilter(keys);
    button->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(edit, button);
}

void openPickerByKeys(QLineEdit* edit, QAction* icon) {
    edit->installEventFilter(new PickerKeyFilter(edit, icon));
}

} // namespace vadu::framework
