#include "framework/export/ExportFile.h"

#include "db/OwnFileGuard.h"
#include "db/OwnerOnlyFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::exporting {

namespace {

// The mode a new file gets from open(2): 0666 without the bits of the process's umask. The
// umask is read from /proc, since umask(2) can only read it by changing it for every thread.
mode_t ordinaryFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
        }
    }
    return 0644;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool replaceFileWith(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (const QString refusal = db::ownFileRefusal(path); !refusal.isEmpty())
        return fail(refusal);
    const QFileInfo target(path);
    QString reason;
    const db::PrivateFile temp = db::createPrivateFile(
        target.absolutePath(), QLatin1Char('.') + target.fileName() + QLatin1Char('.'),
        QStringLiteral(".export"), &reason);
    if (temp.fd < 0)
        return fail(QStringLiteral("无法写入文件 %1: %2").arg(path, reason));
    int code = 0;
    if (!writeAll(temp.fd, bytes) || ::fchmod(temp.fd, ordinaryFileMode()) != 0 ||
        ::fsync(temp.fd) != 0)
        code = errno;
    if (::close(temp.fd) != 0 && code == 0)
        code = errno;
    // rename(2) replaces the name at the target, whatever it is, and never follows a link.
    if (code == 0 && std::rename(QFile::encodeName(temp.path).constData(),
                                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(QFile::encodeName(temp.path).constData());
        return fail(QStringLiteral("无法写入文件 %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(code))));
    }
    return true;
}

} // namespace vadu::exporting
