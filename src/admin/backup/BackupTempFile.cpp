#include "admin/backup/BackupTempFile.h"

#include "admin/backup/NoWaitLock.h"
#include "db/OwnFileGuard.h"
#include "db/OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::admin {

namespace {

// What a temporary name adds to the target's: the mark and the random part that
// db::createPrivateFile puts between prefix and suffix.
const QString kMark = QStringLiteral(".vadu-");
const QString kSuffix = QStringLiteral(".tmp");

// Whether the file's first bytes are those of a database copy this program writes, or it is
// still empty.
bool looksLikeBackupStart(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return head.isEmpty() || head.startsWith("SQLite format 3") || head.startsWith("PGDMP");
}

} // namespace

bool isBackupTempName(const QString& name) {
    static const QRegularExpression ours(QStringLiteral("^.+\\.vadu-[A-Za-z0-9]{12}\\.tmp$"));
    return ours.match(name).hasMatch();
}

int removeStaleBackupTemps(const QString& folder) {
    int removed = 0;
    const QFileInfoList candidates = QDir(folder).entryInfoList(
        {QLatin1Char('*') + kMark + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : candidates) {
        if (info.isSymLink() || !isBackupTempName(info.fileName()))
            continue;
        // Asked before anything is opened: a program's own file under such a name (a hard
        // link to the database) is never opened, since closing a descriptor on the database
        // drops the program's SQLite locks on it.
        if (!db::ownFileRefusal(info.filePath()).isEmpty() ||
            !looksLikeBackupStart(info.filePath()))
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

bool BackupTempFile::isOurFileAt(const QString& name) const {
    struct stat mine {};
    struct stat there {};
    return ::fstat(fd_, &mine) == 0 && ::lstat(QFile::encodeName(name).constData(), &there) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

BackupTempFile::~BackupTempFile() {
    if (fd_ >= 0) {
        // Only this program's own file goes: whatever someone put at the name stays theirs.
        if (!moved_ && isOurFileAt(tmp_)) {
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
    const db::PrivateFile created =
        db::createPrivateFile(target.absolutePath(), target.fileName() + kMark, kSuffix, error);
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
    // The written file must still be the one at the temporary name, and afterwards at the
    // target's: in a folder that others can write to, another account may have swapped in a
    // file of its own, which must never pass for the backup.
    if (!isOurFileAt(tmp_)) {
        *error = swappedText(tmp_);
        return false;
    }
    // rename(2) replaces an existing target atomically, a link at it included.
    if (std::rename(QFile::encodeName(tmp_).constData(), QFile::encodeName(file_).constData()) !=
        0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    moved_ = true;
    if (!isOurFileAt(file_)) {
        *error = swappedText(file_);
        return false;
    }
    return true;
}

QString BackupTempFile::swappedText(const QString& name) {
    return QStringLiteral("备份文件 %1 已被其他程序替换,备份没有完成").arg(name);
}

} // namespace vadu::admin
