#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <QtTest>

namespace vadu::test {

// The folder that the screen tests save pictures of what they show into, for a person to look
// at: the one VADU_SCREENSHOTS names; without it nothing is saved.
inline QString shotDir() {
    const QString dir = qEnvironmentVariable("VADU_SCREENSHOTS");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

// With VADU_SCREENSHOTS set, saves the widget as it shows once the waiting events have run,
// as <name>.png.
inline void shoot(QWidget* w, const QString& name) {
    const QString dir = shotDir();
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents();
    QVERIFY2(w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))), qPrintable(name));
}

inline void shoot(QWidget& w, const QString& name) {
    shoot(&w, name);
}

} // namespace vadu::test
