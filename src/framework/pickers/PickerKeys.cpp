#include "framework/pickers/PickerKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace vadu::framework {

namespace {

const char* const kPickListProperty = "vaduPickList";

// Typing, not a shortcut: a printable text without Ctrl, Alt or Meta.
bool isTyping(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Hands `text` to the window a pick list opened over `origin`, once it has the focus (the list
// opens modally, so this runs in its event loop); nothing when no list opened.
void passOnWhenOpened(QWidget* origin, const QString& text, int triesLeft = 20) {
    QTimer::singleShot(
        triesLeft == 20 ? 0 : 10, [origin = QPointer<QWidget>(origin), text, triesLeft] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!origin || !modal || modal == origin->window() || modal->isAncestorOf(origin))
                return;
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != modal) {
                if (triesLeft > 0)
                    passOnWhenOpened(origin, text, triesLeft - 1);
                return;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QCoreApplication::sendEvent(focus, &press);
        });
}

// Clicks the pick button (or triggers the edit's own pick icon) when the edit, or the button
// itself, gets the drop-down key.
class PickerKeyFilter : public QObject {
public:
    PickerKeyFilter(QLineEdit* edit, QAbstractButton* button) : QObject(edit), button_(button) {}
    PickerKeyFilter(QLineEdit* edit, QAction* icon) : QObject(edit), icon_(icon) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* typedInto = qobject_cast<QLineEdit*>(watched);
        if (typedInto && typedInto->isReadOnly() && isTyping(key) && canOpen()) {
            passOnWhenOpened(typedInto, key->text());
            open();
            return true;
        }
        if (!isDropDownKey(key))
            return QObject::eventFilter(watched, event);
        // The key is the picker's even when the button cannot run now: it never reaches the
        // edit as typing.
        if (canOpen())
            open();
        return true;
    }

private:
    bool canOpen() const {
        if (button_)
            return button_->isVisible() && button_->isEnabled();
        auto* edit = qobject_cast<QLineEdit*>(parent());
        return icon_ && icon_->isVisible() && icon_->isEnabled() && edit && edit->isEnabled();
    }
    void open() {
        if (button_)
            button_->click();
        else if (icon_)
            icon_->trigger();
    }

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
    edit->setProperty(kPickListProperty, QVariant::fromValue<QObject*>(button));
    auto* keys = new PickerKeyFilter(edit, button);
    edit->installEventFilter(keys);
    button->installEventFilter(keys);
    button->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(edit, button);
}

void openPickerByKeys(QLineEdit* edit, QAction* icon) {
    edit->setProperty(kPickListProperty, QVariant::fromValue<QObject*>(icon));
    edit->installEventFilter(new PickerKeyFilter(edit, icon));
}

bool hasPickList(const QLineEdit* edit) {
    const QObject* opener = edit->property(kPickListProperty).value<QObject*>();
    if (const auto* button = qobject_cast<const QAbstractButton*>(opener))
        return !button->isHidden() && button->isEnabled();
    const auto* icon = qobject_cast<const QAction*>(opener);
    return icon && icon->isVisible();
}

} // namespace vadu::framework
