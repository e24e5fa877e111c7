/*
 * Makes, locks and removes the private folder a restore works in beside the database file. create
 * clears folders left by ended restores, checks that no other account can move anything from the
 * file's folder up to the root, makes the folder with mkdtemp and holds a flock on it; the
 * destructor empties and removes it, and closing the descriptor releases the lock. Both removal
 * paths first check that the locked descriptor and the path name the same 0700 directory of this
 * account, so a folder put at the name is left alone. Files go only when their name, less a
 * journal suffix, passes isBackupTempName.
 */
#include "admin/backup/PrivateFolder.h"

#include "admin/backup/BackupTempFile.h"
#include "admin/backup/NoWaitLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::admin {

namespace {

const QString kFolderMark = QStringLiteral(".vadu-restore-");

QString folderSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool isPrivateFolderName(const QString& name, const QString& besideName) {
    // The whole name must match: for "club.db" only "club.db.vadu-restore-" plus exactly six
    // letters or digits, as mkdtemp fills them in; escape keeps the dots in the file name literal.
    const QRegularExpression ours(QLatin1Char('^') +
                                  QRegularExpression::escape(besideName + kFolderMark) +
                                  QStringLiteral("[A-Za-z0-9]{6}$"));
    return ours.match(name).hasMatch();
}

// Whether the folder open on `fd` is the one at `path`, this account's and closed to others.
bool isOurFolderAt(int fd, const QString& path) {
    struct stat mine {};
    struct stat there {};
    // lstat fails S_ISDIR for a symbolic link at the path; device and inode tie the path to the
    // locked descriptor; owner and mode are read from the open folder itself.
    return ::fstat(fd, &mine) == 0 && ::lstat(QFile::encodeName(path).constData(), &there) == 0 &&
           S_ISDIR(there.st_mode) && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino &&
           mine.st_uid == ::geteuid() && (mine.st_mode & 0777) == 0700;
}

// Removes the restore's temporary files and their journals from `folder`, then the folder;
// anything else keeps it.
void removeFolder(const QString& folder) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        QString name = entry.fileName();
        // A journal is judged by the name of its database: "x-wal" counts as "x".
        for (const char* journal : {"-wal", "-shm", "-journal"})
            if (name.endsWith(QLatin1String(journal)))
                name.chop(int(std::strlen(journal)));
        if (isBackupTempName(name))
            QFile::remove(entry.filePath());
    }
    ::rmdir(QFile::encodeName(folder).constData());
}

} // namespace

int removeStalePrivateFolders(const QString& file) {
    const QFileInfo target(file);
    int removed = 0;
    const QFileInfoList candidates =
        QDir(target.absolutePath())
            .entryInfoList({target.fileName() + kFolderMark + '*'},
                           QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& info : candidates) {
        if (!isPrivateFolderName(info.fileName(), target.fileName()))
            continue;
        const int fd = lockWithoutWaiting(info.filePath(), O_DIRECTORY);
        if (fd < 0)
            continue; // a restore in progress, or not a folder of ours
        if (isOurFolderAt(fd, info.filePath())) {
            removeFolder(info.filePath());
            // Counted only when the path is gone after the removal.
            removed += QFileInfo::exists(info.filePath()) ? 0 : 1;
        }
        ::close(fd);
    }
    return removed;
}

PrivateFolder::PrivateFolder(QString besideFile) : file_(std::move(besideFile)) {}

PrivateFolder::~PrivateFolder() {
    // fd_ stays -1 unless create succeeded, so a folder never made or refused is not touched.
    if (fd_ < 0)
        return;
    // Only this program's own folder goes: whatever someone put at the name stays theirs.
    if (isOurFolderAt(fd_, path_))
        removeFolder(path_);
    ::close(fd_); // releases the lock
}

QString PrivateFolder::filePath(const QString& name) const {
    return path_ + QLatin1Char('/') + name;
}

QString PrivateFolder::unsafeFolderText(const QString& folder) {
    const uid_t me = ::geteuid();
    // Links are resolved, so the real folders are checked; create passes an existing canonical
    // folder, and a path that does not resolve gives no text.
    QString dir = QFileInfo(folder).canonicalFilePath();
    while (!dir.isEmpty()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(dir).constData(), &st) != 0)
            return QStringLiteral("无法读取文件夹 %1 的权限: %2").arg(dir, folderSystemError());
        const bool othersWrite = st.st_mode & (S_IWGRP | S_IWOTH);
        // Root or this account must own each folder, and group or others may write only under the
        // sticky bit: /tmp (root, 1777) passes, a folder of mode 0775 fails.
        if ((st.st_uid != me && st.st_uid != 0) || (othersWrite && !(st.st_mode & S_ISVTX)))
            return QStringLiteral("文件夹 %1 允许其他用户改动其中的文件,在数据库所在的文件夹里无法"
                                  "安全地恢复备份。请先取消其他用户对它的写入权限,再恢复")
                .arg(QDir::toNativeSeparators(dir));
        if (dir == QLatin1String("/"))
            break;
        // "/home/a" leads to "/home", then "/", where the loop ends after checking it.
        dir = QFileInfo(dir).absolutePath();
    }
    return {};
}

bool PrivateFolder::create(QString* error) {
    const QFileInfo target(file_);
    const QString folder = target.absoluteDir().canonicalPath();
    if (folder.isEmpty()) {
        *error = QStringLiteral("文件夹 %1 不存在").arg(target.absolutePath());
        return false;
    }
    // Runs before the safety check, so stale folders go even when this create is refused.
    removeStalePrivateFolders(file_);
    if (const QString unsafe = unsafeFolderText(folder); !unsafe.isEmpty()) {
        *error = unsafe;
        return false;
    }
    QByteArray name =
        QFile::encodeName(folder + QLatin1Char('/') + target.fileName() + kFolderMark + "XXXXXX");
    if (!::mkdtemp(name.data())) {
        *error = folderSystemError();
        return false;
    }
    const QString made = QFile::decodeName(name);
    const int fd = lockWithoutWaiting(made, O_DIRECTORY);
    // Until the lock is held another program's clean-up may have taken the empty folder.
    if (fd < 0 || !isOurFolderAt(fd, made)) {
        *error = fd < 0 ? folderSystemError()
                        : QStringLiteral("文件夹 %1 已被其他程序替换,恢复没有完成").arg(made);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // The folder is kept only once it is locked and checked, so the destructor acts on nothing
    // else.
    fd_ = fd;
    path_ = made;
    return true;
}

} // namespace vadu::admin
