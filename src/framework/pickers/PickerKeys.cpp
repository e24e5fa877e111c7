#include "framework/pickers/PickerKeys.h"

#include "framework/pickers/TypedCodePick.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <vector>

namespace vadu::framework {

namespace {

const char* const kPickListProperty = "vaduPickList";
const char* const kPickButtonProperty = "vaduPickButton";

// Typing, not a shortcut: a printable text without Ctrl, Alt or Meta.
bool isTyping(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The keys typed while a pick list opens over `origin`: from the key that opens it until the
// list has the keyboard, every key pressed (into the edit, or into the list before its box has
// the focus) waits here; then they go to the list's focused box in the order typed, and the
// keys after them reach it as usual. A reader or a fast typist is not outrun by the opening
// list (the first opening after a start reads its rows first), and no key opens a second
// list. Lives as long as the list is open; keys still waiting when it closed unopened go
// nowhere.
class TypeAhead : public QObject {
public:
    TypeAhead(QWidget* origin, const QKeyEvent& first) : origin_(origin) {
        keep(first);
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this] { handOver(); });
    }
    ~TypeAhead() override { qApp->removeEventFilter(this); }
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!handOver()) {
            keep(*key);
            return true;
        }
        // The list has the keyboard: a key typed for it reaches it as usual; one that was still
        // on its way to the page goes to the list after the keys before it.
        QWidget* focus = listFocus();
        if (!focus || static_cast<QWidget*>(watched)->window() == focus->window())
            return false;
        QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(focus, &press);
        return true;
    }

private:
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    void keep(const QKeyEvent& event) {
        waiting_.push_back({event.key(), event.modifiers(), event.text()});
    }

    // The list's box that has the keyboard, once the list is open and one of its controls has
    // the focus (not the list's window itself, which would read Enter as its default button).
    QWidget* listFocus() const {
        QWidget* modal = QApplication::activeModalWidget();
        if (!origin_ || !modal || modal == origin_->window() || modal->isAncestorOf(origin_))
            return nullptr;
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != modal && focus->window() == modal ? focus : nullptr;
    }

    // Hands the waiting keys to the list when it can take them; true when they went.
    bool handOver() {
        if (handedOver_)
            return true;
        QPointer<QWidget> focus = listFocus();
        if (!focus)
            return false;
        handedOver_ = true;
        for (const Key& k : waiting_) {
            if (!focus)
                break;
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(focus, &press);
        }
        waiting_.clear();
        return true;
    }

    QPointer<QWidget> origin_;
    std::vector<Key> waiting_;
    bool handedOver_ = false;
};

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
            const TypeAhead typed(typedInto, *key);
            open(); // a modal list: the keys reach it while it is open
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
    button->setProperty(kPickButtonProperty, true);
    QWidget::setTabOrder(edit, button);
    pickByTypedCode(edit, button);
}

void openPickerByKeys(QLineEdit* edit, QAction* icon) {
    edit->setProperty(kPickListProperty, QVariant::fromValue<QObject*>(icon));
    edit->installEventFilter(new PickerKeyFilter(edit, icon));
    pickByTypedCode(edit, icon);
}

QAction* addPickIcon(QLineEdit* edit, const QIcon& icon) {
    QAction* action = edit->addAction(
        icon.isNull() ? edit->style()->standardIcon(QStyle::SP_FileDialogContentsView) : icon,
        QLineEdit::TrailingPosition);
    openPickerByKeys(edit, action);
    return action;
}

QAction* pickListIcon(const QLineEdit* edit) {
    return qobject_cast<QAction*>(edit->property(kPickListProperty).value<QObject*>());
}

bool isPickListButton(const QWidget* widget) {
    return widget && widget->property(kPickButtonProperty).toBool();
}

QAbstractButton* pickListButton(const QLineEdit* edit) {
    return qobject_cast<QAbstractButton*>(edit->property(kPickListProperty).value<QObject*>());
}

bool hasPickList(const QLineEdit* edit) {
    const QObject* opener = edit->property(kPickListProperty).value<QObject*>();
    if (const auto* button = qobject_cast<const QAbstractButton*>(opener))
        return !button->isHidden() && button->isEnabled();
    const auto* icon = qobject_cast<const QAction*>(opener);
    return icon && icon->isVisible();
}

} // namespace vadu::framework
