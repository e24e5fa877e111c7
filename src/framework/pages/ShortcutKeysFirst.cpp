#include "framework/pages/ShortcutKeysFirst.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vadu::framework {

namespace {

constexpr char kOwnsItsKeys[] = "vaduActionKeysFirst";

// One filter for the whole program: it sees the override question Qt asks the focused widget
// before a shortcut runs, and the key press that follows when no shortcut took the key.
class ActionKeysFilter : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled() {
        static ActionKeysFilter* filter = nullptr;
        if (filter)
            return;
        filter = new ActionKeysFilter(qApp);
        qApp->installEventFilter(filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        if (!watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->key() == Qt::Key_unknown)
            return false;
        QWidget* owner = ownerOf(static_cast<QWidget*>(watched));
        if (!owner || !isOwnersKey(owner, QKeySequence(key->keyCombination())))
            return false;
        // The override is refused, so the shortcut runs the owner's action. A key press that
        // still arrives found no action to run (it is disabled or hidden): the box does not
        // take it either.
        if (event->type() == QEvent::ShortcutOverride)
            event->ignore();
        else
            event->accept();
        return true;
    }

private:
    static QWidget* ownerOf(QWidget* widget) {
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (w->property(kOwnsItsKeys).toBool())
                return w == widget ? nullptr : w;
            if (w->isWindow())
                return nullptr;
        }
        return nullptr;
    }

    static bool isOwnersKey(QWidget* owner, const QKeySequence& pressed) {
        const QList<QAction*> actions = owner->actions();
        for (const QAction* action : actions) {
            if (action->shortcutContext() == Qt::WidgetShortcut)
                continue;
            const QList<QKeySequence> keys = action->shortcuts();
            for (const QKeySequence& key : keys) {
                if (key == pressed)
                    return true;
            }
        }
        return false;
    }
};

} // namespace

void actionKeysFirst(QWidget* owner) {
    owner->setProperty(kOwnsItsKeys, true);
    ActionKeysFilter::ensureInstalled();
}

} // namespace vadu::framework
