/*
 * Drives modal dialogs from a zero-interval timer, finds actions by their text among those shown
 * on a window or page, and brings a window to the front. The timer's slot runs on each pass of
 * whatever event loop is running, including the nested loop of a dialog that `op` opens and blocks
 * in, so the handler can answer and close that dialog from inside its own loop.
 */
#include "ModalRunner.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtTest>

namespace vadu::test::walk {

int runOpeningModals(const std::function<void()>& op,
                     const std::function<void(QDialog*)>& onModal) {
    // The modal already up when `op` starts is never touched, so a walk running inside another
    // dialog leaves that one alone.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    // Guarded: a dialog freed after its turn may leave its address to the next one.
    QList<QPointer<QWidget>> handled;
    int opened = 0;
    // Interval 0 makes the slot run on every pass of any event loop, which is how it reaches a
    // dialog opened by `op`.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == before || !m->isVisible() || handled.contains(m))
            return;
        handled << m;
        ++opened;
        QPointer<QWidget> shown(m);
        if (auto* d = qobject_cast<QDialog*>(m))
            onModal(d);
        if (!shown || !shown->isVisible())
            return;
        // Closed as Esc would; a dialog that refuses that is hidden, which ends its loop.
        if (auto* d = qobject_cast<QDialog*>(shown.data()))
            d->reject();
        else
            shown->close();
        if (shown && shown->isVisible())
            shown->hide();
    });
    timer.start();
    op();
    timer.stop();
    return opened;
}

QAction* actionOf(QWidget* window, const QString& text) {
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text() != text || !a->isVisible() || !a->isEnabled())
            continue;
        // Only an action placed on a visible widget of this window counts, so one that sits only
        // on a hidden toolbar or on another window is passed over.
        const auto shownOn = a->associatedObjects();
        for (QObject* o : shownOn) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->window() == window && w->isVisible())
                return a;
        }
    }
    return nullptr;
}

QAction* pageActionOf(QWidget* page, const QString& text) {
    for (QAction* a : page->findChildren<QAction*>()) {
        if (a->text() != text || !a->isVisible() || !a->isEnabled())
            continue;
        for (QObject* o : a->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && page->isAncestorOf(w) && w->isVisible())
                return a;
        }
    }
    return nullptr;
}

void activate(QWidget* window) {
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 1000);
    }
}

} // namespace vadu::test::walk
