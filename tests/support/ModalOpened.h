#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace vadu::test {

// Runs `act` (keys or clicks that may open a modal window) and gives the class name of the
// modal window it opened, which is closed at once; empty when none opened.
template <class Act> QString modalOpenedBy(Act act) {
    QString opened;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    watch.start();
    act();
    QTest::qWait(30);
    watch.stop();
    return opened;
}

} // namespace vadu::test
