/*
 * Resolves a path one part at a time, expanding each link in place by pushing its target's parts
 * back in front of the parts still to do, without opening any file.
 */
#include "db/ResolvedPath.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <climits>
#include <optional>
#include <unistd.h>

namespace vadu::db {

namespace {

// The most links one call follows; after that, every remaining part is kept as written.
constexpr int kMostLinks = 40;

// The target of the link at `path`; nullopt when `path` is no link (or does not exist).
std::optional<QString> linkTarget(const QString& path) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    if (n < 0)
        return std::nullopt;
    return QFile::decodeName(QByteArray(buffer, int(n)));
}

} // namespace

QString resolvedPath(const QString& path) {
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList rest = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString done; // empty for the root
    int links = 0;
    while (!rest.isEmpty()) {
        const QString part = rest.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // ".." cuts the last part off what is resolved so far, and at the root it stays empty:
            // "/a" becomes "", and "" stays "".
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf(QLatin1Char('/'))));
            continue;
        }
        const QString next = done + QLatin1Char('/') + part;
        const std::optional<QString> target = links < kMostLinks ? linkTarget(next) : std::nullopt;
        // When the part is no link, its target is empty, or the limit is reached, the part is
        // appended as written.
        if (!target || target->isEmpty()) {
            done = next;
            continue;
        }
        ++links;
        // An absolute target restarts from the root; a relative one resolves against the link's
        // folder, because done does not yet hold the link's own name.
        if (target->startsWith(QLatin1Char('/')))
            done.clear();
        rest = target->split(QLatin1Char('/'), Qt::SkipEmptyParts) + rest;
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

} // namespace vadu::db
