#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtTest>

namespace vadu::test::walk {

int runOpeningModals(const std::function<void()>& op,
                     const std::function<void(QDialog*)>& onModal) {
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QSet<QWidget*> handled;
    int opened = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == before || !m->isVisible() || handled.contains(m))
            return;
        handled.insert(m);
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

void activate(QWidget* window) {
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 1000);
    }
}

} // namespace vadu::test::walk
