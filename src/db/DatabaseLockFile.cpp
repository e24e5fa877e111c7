#include "db/DatabaseLockFile.h"

#include "db/ResolvedPath.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vadu::db {

namespace {

struct HeldLock {
    QString databaseFile; // resolved
    int fd = -1;
};

HeldLock& held() {
    static HeldLock lock;
    return lock;
}

} // namespace

QString lockFileOf(const QString& databaseFile) {
    return databaseFile + QStringLiteral(".lock");
}

QString anotherCopyText(const QString& databaseFile) {
    return QStringLiteral("数据库[%1]正由本机上另一个运行中的程序使用,不能同时运行两个程序!")
        .arg(databaseFile);
}

bool holdDatabaseLock(const QString& databaseFile, QString* error) {
    const QString file = resolvedPath(databaseFile);
    if (held().fd >= 0 && held().databaseFile == file)
        return true;
    const QString lockPath = lockFileOf(file);
    const int fd = ::open(QFile::encodeName(lockPath).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("无法建立锁文件[%1]: %2")
                         .arg(lockPath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (error)
            *error = reason == EWOULDBLOCK
                         ? anotherCopyText(databaseFile)
                         : QStringLiteral("无法锁定文件[%1]: %2")
                               .arg(lockPath, QString::fromLocal8Bit(std::strerror(reason)));
        return false;
    }
    releaseDatabaseLock();
    held() = {file, fd};
    return true;
}

void releaseDatabaseLock() {
    if (held().fd >= 0)
        ::close(held().fd);
    held() = {};
}

} // namespace vadu::db
