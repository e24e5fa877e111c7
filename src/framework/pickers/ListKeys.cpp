/*
 * Lets a pick list's rows and the boxes beside them share the same navigation keys. isListKey
 * decides which keys count. takeListKeys installs a filter on a view, once per view, that turns
 * plain Home and End into Ctrl+Home and Ctrl+End. passListKey hands a list key typed elsewhere to
 * the rows.
 */
#include "framework/pickers/ListKeys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

namespace vadu::framework {

namespace {

Qt::KeyboardModifiers plainModifiers(const QKeyEvent* event) {
    // Shift and the keypad flag are dropped, so Shift+Down or a keypad arrow still counts; Ctrl,
    // Alt or Meta leave the key to its widget.
    return event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
}

// Home and End on the rows act as Ctrl+Home and Ctrl+End: the first and the last row.
class RowEndsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
            plainModifiers(key) != Qt::NoModifier)
            return false;
        // The resent key keeps the original modifiers plus Ctrl, so Shift+Home becomes
        // Ctrl+Shift+Home. It passes through this filter again, but with Ctrl set it is let
        // through.
        QKeyEvent toRowEnd(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ControlModifier,
                           key->text(), key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &toRowEnd);
        return true;
    }
};

} // namespace

bool isListKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return plainModifiers(event) == Qt::NoModifier;
    default:
        return false;
    }
}

void takeListKeys(QAbstractItemView* rows) {
    // The property marks a view already set up, so a second call installs no second filter; the
    // filter is parented to the view.
    static const char* const kTaken = "vaduListKeys";
    if (rows->property(kTaken).toBool())
        return;
    rows->setProperty(kTaken, true);
    rows->installEventFilter(new RowEndsFilter(rows));
}

bool passListKey(const QKeyEvent* event, QAbstractItemView* rows) {
    if (!rows || !isListKey(event) || !rows->isVisible())
        return false;
    // Focus moves to the rows first, so the keys that follow go to them directly.
    rows->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(rows, &copy);
    return true;
}

} // namespace vadu::framework
