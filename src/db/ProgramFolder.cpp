/*
 * Finds the program folder in order of precedence: a non-empty VADU_HOME made absolute, else the
 * executable's folder once a Qt application exists, else the current folder.
 */
#include "db/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace vadu {

QString programFolder() {
    const QByteArray home = qgetenv("VADU_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programPath(const QString& relative) {
    return QDir(programFolder()).filePath(relative);
}

} // namespace vadu
