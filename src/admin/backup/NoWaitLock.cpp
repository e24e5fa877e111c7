/*
 * Opens a path without following a final link and takes a non-blocking exclusive flock, returning
 * the descriptor that holds the lock.
 */
#include "admin/backup/NoWaitLock.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vadu::admin {

int lockWithoutWaiting(const QString& path, int openFlags) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | openFlags);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace vadu::admin
