#pragma once

#include <QString>

namespace vadu::admin {

// Opens `path` (never through a link; `openFlags` adds to O_RDONLY, e.g. O_DIRECTORY) and
// takes its exclusive lock without waiting. Returns the open descriptor, or -1 when the path
// cannot be opened or another program holds the lock.
int lockWithoutWaiting(const QString& path, int openFlags = 0);

} // namespace vadu::admin
