#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace vadu::test {

// Where the screen tests leave their pictures: VADU_SHOT_DIR, or a folder that goes with the
// test.
inline QString shotDir() {
    static QTemporaryDir tmp;
    const QString dir = qEnvironmentVariable("VADU_SHOT_DIR", tmp.path());
    QDir().mkpath(dir);
    return dir;
}

// Saves the widget as it shows now as <name>.png.
inline void shoot(QWidget* w, const QString& name) {
    QCoreApplication::processEvents();
    QVERIFY(w->grab().save(QDir(shotDir()).filePath(name + ".png")));
}

} // namespace vadu::test
