#include "db/DatabaseLockFile.h"

#include "db/ResolvedPath.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::db {

namespace {

struct HeldLock {
    QString databaseFile; // resolved
    int pathFd = -1;
    QString identityFile; // empty while the database file did not exist
    int identityFd = -1;
};

HeldLock& held() {
    static HeldLock lock;
    return lock;
}

QString reasonText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Opens the lock file at `path` for flock, creating it when missing. Read access is all flock
// needs, so a lock file another account created (readable by all) serves this one too. In a
// folder open to every account the file is made with O_EXCL and never followed; a name that
// is no regular file is refused. -1 with errno set on failure.
int openLockFile(const QString& path, bool shared) {
    const QByteArray name = QFile::encodeName(path);
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(name.constData(), kFlags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(), kFlags | O_CREAT | O_EXCL, shared ? 0644 : 0600);
            if (fd < 0 && errno == EEXIST)
                continue; // made by another process meanwhile
            if (fd >= 0 && shared)
                ::fchmod(fd, 0644); // past the umask: other accounts open it to lock it
        }
        if (fd < 0)
            return -1;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            errno = EINVAL;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The lock on `lockPath`: the descriptor, or -1 with the refusal in `error`.
int takeLock(const QString& lockPath, bool shared, const QString& databaseFile, QString* error) {
    const int fd = openLockFile(lockPath, shared);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("无法建立锁文件[%1]: %2").arg(lockPath, reasonText(errno));
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (error)
            *error = reason == EWOULDBLOCK
                         ? anotherCopyText(databaseFile)
                         : QStringLiteral("无法锁定文件[%1]: %2").arg(lockPath, reasonText(reason));
        return -1;
    }
    return fd;
}

void closeFd(int fd) {
    if (fd >= 0)
        ::close(fd);
}

} // namespace

QString lockFileOf(const QString& databaseFile) {
    return databaseFile + QStringLiteral(".lock");
}

QString& lockFolderSetting() {
    static QString folder = QStringLiteral("/run/lock");
    return folder;
}

QString identityLockFolder() {
    return lockFolderSetting();
}

void setIdentityLockFolder(const QString& folder) {
    lockFolderSetting() = folder;
}

QString lockFolderRefusal() {
    const QString folder = identityLockFolder();
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    int reason = 0;
    if (::stat(name.constData(), &st) != 0)
        reason = errno;
    else if (!S_ISDIR(st.st_mode))
        reason = ENOTDIR;
    else if (::access(name.constData(), W_OK | X_OK) != 0)
        reason = errno;
    if (reason == 0)
        return QString();
    return QStringLiteral("锁文件夹[%1]不能写入(%2),程序不能启动!").arg(folder, reasonText(reason));
}

QString identityLockFileOf(const QString& databaseFile) {
    struct stat st {};
    if (databaseFile.isEmpty() || ::stat(QFile::encodeName(databaseFile).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1/vadu-db-%2-%3.lock")
        .arg(identityLockFolder())
        .arg(quint64(st.st_dev))
        .arg(quint64(st.st_ino));
}

QString anotherCopyText(const QString& databaseFile) {
    return QStringLiteral("数据库[%1]正由本机上另一个运行中的程序使用,不能同时运行两个程序!")
        .arg(databaseFile);
}

bool holdDatabaseLock(const QString& databaseFile, QString* error) {
    // Every copy must meet the others in the one lock folder; a copy that cannot would run
    // beside them unseen.
    if (const QString refusal = lockFolderRefusal(); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    const QString file = resolvedPath(databaseFile);
    const QString identityPath = identityLockFileOf(file);
    const bool samePath = held().pathFd >= 0 && held().databaseFile == file;
    // The same file under another name is the database held already.
    const bool sameFile = held().identityFd >= 0 && held().identityFile == identityPath;
    if (sameFile || (samePath && identityPath.isEmpty()))
        return true;
    const int pathFd =
        samePath ? held().pathFd : takeLock(lockFileOf(file), false, databaseFile, error);
    if (pathFd < 0)
        return false;
    int identityFd = -1;
    if (!identityPath.isEmpty()) {
        identityFd = takeLock(identityPath, true, databaseFile, error);
        if (identityFd < 0) {
            if (!samePath)
                ::close(pathFd);
            return false;
        }
    }
    if (samePath)
        closeFd(held().identityFd); // of a file that stood at the path before
    else
        releaseDatabaseLock();
    held() = {file, pathFd, identityFd >= 0 ? identityPath : QString(), identityFd};
    return true;
}

void releaseDatabaseLock() {
    closeFd(held().pathFd);
    closeFd(held().identityFd);
    held() = {};
}

} // namespace vadu::db
