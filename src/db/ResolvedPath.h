#pragma once

#include <QString>

namespace vadu::db {

// The absolute path the system reaches through `path`: relative to the current folder, every
// link followed where it stands (also a link whose target does not exist yet, which a writer
// would create), "." and ".." taken after the link before them. Parts that do not exist are
// kept as written. Only lstat/readlink are used: no file is opened. Gives up following after
// 40 links (a loop) and keeps the rest as written.
QString resolvedPath(const QString& path);

} // namespace vadu::db
