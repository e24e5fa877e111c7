/*
 * Installs a per-edit event filter that turns Return and Enter into a call of a stored action and
 * can also swallow context-menu events.
 */
#include "members/cards/EditKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vadu::members {

namespace {

class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> action, bool noContextMenu)
        : QObject(parent), action_(std::move(action)), noContextMenu_(noContextMenu) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true consumes the event, so the edit never sees it and no menu opens.
        if (event->type() == QEvent::ContextMenu && noContextMenu_)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The key press is consumed after the action runs, so neither the edit nor its
                // dialog handles Enter itself.
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
    bool noContextMenu_;
};

} // namespace

void onEnter(QWidget* edit, std::function<void()> action, bool noContextMenu) {
    // The filter is parented to the edit and is deleted with it. A second call installs another
    // filter, which sees the key first and consumes it.
    edit->installEventFilter(new EnterFilter(edit, std::move(action), noContextMenu));
}

} // namespace vadu::members
