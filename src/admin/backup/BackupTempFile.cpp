#include "admin/backup/BackupTempFile.h"

#include "db/OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vadu::admin {

namespace {

// Whether the file's first bytes are those of a database copy this program writes, or it is
// still empty.
bool looksLikeBackupStart(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return head.isEmpty() || head.startsWith("SQLite format 3") || head.startsWith("PGDMP");
}

// Takes the exclusive lock without waiting; -1 when the file cannot be opened or another
// program holds the lock.
int lockWithoutWaiting(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int removeStaleBackupTemps(const QString& folder) {
    int removed = 0;
    const QFileInfoList candidates =
        QDir(folder).entryInfoList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : candidates) {
        if (!looksLikeBackupStart(info.filePath()))
            continue;
        const int fd = lockWithoutWaiting(info.filePath());
        if (fd < 0)
            continue; // a backup in progress
        if (QFile::remove(info.filePath())) {
            ++removed;
            for (const char* journal : {"-wal", "-shm", "-journal"})
                QFile::remove(info.filePath() + QLatin1String(journal));
        }
        ::close(fd);
    }
    return removed;
}

BackupTempFile::BackupTempFile(QString file) : file_(std::move(file)) {}

BackupTempFile::~BackupTempFile() {
    if (fd_ >= 0) {
        if (!moved_) {
            QFile::remove(tmp_);
            for (const char* journal : {"-wal", "-shm", "-journal"})
                QFile::remove(tmp_ + QLatin1String(journal));
        }
        ::close(fd_); // releases the lock
    }
}

bool BackupTempFile::create(QString* error) {
    const QFileInfo target(file_);
    removeStaleBackupTemps(target.absolutePath());
    const db::PrivateFile created = db::createPrivateFile(
        target.absolutePath(), target.fileName() + QLatin1Char('.'), QStringLiteral(".tmp"), error);
    if (created.fd < 0)
        return false;
    // Locked before anyone could find it worth removing: it is still empty.
    if (::flock(created.fd, LOCK_EX | LOCK_NB) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(created.fd);
        QFile::remove(created.path);
        return false;
    }
    fd_ = created.fd;
    tmp_ = created.path;
    return true;
}

bool BackupTempFile::moveOverTarget(QString* error) {
    // rename(2) replaces an existing target atomically.
    if (std::rename(QFile::encodeName(tmp_).constData(), QFile::encodeName(file_).constData()) !=
        0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    moved_ = true;
    return true;
}

} // namespace vadu::admin
