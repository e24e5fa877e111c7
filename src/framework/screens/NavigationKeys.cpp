#include "framework/screens/NavigationKeys.h"

#include "framework/screens/TBase_frm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace vadu::framework {

namespace {

// A tab bar standing on its own (not the bar of a tab widget).
bool isOwnTabBar(const QWidget* w) {
    return qobject_cast<const QTabBar*>(w) && !qobject_cast<QTabWidget*>(w->parentWidget());
}

QTabBar* barOf(QWidget* control) {
    if (auto* tabs = qobject_cast<QTabWidget*>(control))
        return tabs->tabBar();
    return qobject_cast<QTabBar*>(control);
}

// The tab control the page keys act on: the innermost one holding the focus within its
// screen, else the screen's first one shown with more than one page.
QWidget* tabControlFor(QWidget* focus) {
    TBase_frm* screen = screenOf(focus);
    if (!screen)
        return nullptr;
    for (QWidget* w = focus; w && w != screen; w = w->parentWidget())
        if (qobject_cast<QTabWidget*>(w) || isOwnTabBar(w))
            return w;
    const QList<QWidget*> all = screen->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!(qobject_cast<QTabWidget*>(w) || isOwnTabBar(w)) || !w->isVisible())
            continue;
        if (screenOf(w) == screen && barOf(w)->count() > 1)
            return w;
    }
    return nullptr;
}

Qt::KeyboardModifiers plainModifiers(const QKeyEvent* event) {
    return event->modifiers() & ~Qt::KeypadModifier;
}

int pageStep(const QKeyEvent* event) {
    if (plainModifiers(event) != Qt::ControlModifier)
        return 0;
    if (event->key() == Qt::Key_PageDown)
        return 1;
    if (event->key() == Qt::Key_PageUp)
        return -1;
    return 0;
}

// 1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab, else 0.
int leaveStep(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = plainModifiers(event);
    if (event->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
        return 1;
    if ((event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Tab) &&
        mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    return 0;
}

// Tab or Shift+Tab without Ctrl: the keys that move between a form's boxes.
bool isPlainTab(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = plainModifiers(event);
    return (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) ||
           (event->key() == Qt::Key_Backtab && (mods & ~Qt::ShiftModifier) == Qt::NoModifier);
}

// A note box of a form passes Tab on to the next box, as every other box does, instead of
// typing a tab character into the note (a form's Tab chain would otherwise end there).
void letTabLeaveNotes(QWidget* focus) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        rich->setTabChangesFocus(true);
}

// Moves the focus out of `view` the way Tab leaves any other control.
void leaveView(QAbstractItemView* view, int step) {
    const bool cells = view->tabKeyNavigation();
    view->setTabKeyNavigation(false);
    QKeyEvent tab(QEvent::KeyPress, step > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                  step > 0 ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(view, &tab);
    view->setTabKeyNavigation(cells);
}

class NavigationKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* focus = qobject_cast<QWidget*>(watched);
        // Only the key as it reaches the focused control, not as it travels up its parents;
        // a drop-down's open list keeps its own keys.
        if (!focus || focus != QApplication::focusWidget() ||
            focus->window()->windowType() == Qt::Popup || !screenOf(focus))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int step = pageStep(key))
            return stepTabPage(focus, step);
        if (isPlainTab(key))
            letTabLeaveNotes(focus);
        if (const int step = leaveStep(key)) {
            auto* view = qobject_cast<QAbstractItemView*>(focus);
            if (!view || !view->tabKeyNavigation())
                return false;
            leaveView(view, step);
            return true;
        }
        return false;
    }
};

} // namespace

void installNavigationKeys() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new NavigationKeyFilter(qApp));
}

bool stepTabPage(QWidget* focus, int step) {
    QWidget* control = tabControlFor(focus);
    if (!control)
        return false;
    QTabBar* bar = barOf(control);
    const int count = bar->count();
    for (int i = 1; i < count; ++i) {
        const int index = ((bar->currentIndex() + step * i) % count + count) % count;
        if (bar->isTabEnabled(index) && bar->isTabVisible(index)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(control))
                tabs->setCurrentIndex(index);
            else
                bar->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

} // namespace vadu::framework
