/*
 * Creates files that only their owner can read. Each try uses exclusive creation under a random
 * name and is retried only on a name collision. createOwnerOnlyFile builds on createPrivateFile:
 * it creates a hidden file beside the target, closes it, and renames it over the target, so the
 * target name ends up holding an empty 0600 file.
 */
#include "db/OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::db {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Twelve characters from the 62 letters and digits, drawn with the system generator. "sizeof
// letters - 1" leaves out the terminating NUL.
QString randomPart() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < 12; ++i)
        part += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return part;
}

} // namespace

PrivateFile createPrivateFile(const QString& folder, const QString& prefix, const QString& suffix,
                              QString* error) {
    // Starting at EEXIST lets the first try run. Only a collision leads to another try, up to 20
    // in all; any other error ends the loop. After 20 collisions the reported reason is EEXIST's
    // text.
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 20 && lastError == EEXIST; ++attempt) {
        const QString path = QDir(folder).filePath(prefix + randomPart() + suffix);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        // The umask can only take bits away; make the mode exactly owner read and write.
        if (::fchmod(fd, 0600) != 0) {
            // A failed chmod is not a collision: the new file is removed and no other name is
            // tried.
            lastError = errno;
            ::close(fd);
            QFile::remove(path);
            break;
        }
        return {fd, path};
    }
    // The reason is the text of the last errno seen.
    if (error)
        *error = systemError(lastError);
    return {};
}

bool createOwnerOnlyFile(const QString& path, QString* error) {
    const QFileInfo target(path);
    // For /home/a/snap.jpg this creates /home/a/.snap.jpg.<12 random>.new. It is in the same
    // folder, so the rename stays on one file system.
    const PrivateFile created = createPrivateFile(
        target.absolutePath(), QLatin1Char('.') + target.fileName() + QLatin1Char('.'),
        QStringLiteral(".new"), error);
    // Only the name and its mode are needed, so the descriptor is closed at once.
    if (created.fd < 0)
        return false;
    ::close(created.fd);
    // rename(2) replaces whatever is at the target's name (a link included) in one step.
    if (std::rename(QFile::encodeName(created.path).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        // errno is saved before QFile::remove can overwrite it.
        const int code = errno;
        QFile::remove(created.path);
        if (error)
            *error = systemError(code);
        return false;
    }
    return true;
}

} // namespace vadu::db
