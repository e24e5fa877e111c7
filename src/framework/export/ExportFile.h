#pragma once

#include <QByteArray>
#include <QString>

namespace vadu::exporting {

// Puts `bytes` at `path` as an ordinary document of its owner (the mode the umask leaves of
// 0666). They are written through a new private file in the target's folder, created under a
// name nobody can guess and never opened again by name; its mode is set on the open file, and
// it then replaces whatever is at `path` in one step (rename(2)): a link at `path` is replaced,
// never followed, and a failure leaves the earlier file as it was. There is no copy fallback:
// when the replacement fails, nothing is written and `error` says why. A path that leads to one
// of the program's own files is refused (db::OwnFileGuard) and nothing is written.
bool replaceFileWith(const QString& path, const QByteArray& bytes, QString* error);

} // namespace vadu::exporting
