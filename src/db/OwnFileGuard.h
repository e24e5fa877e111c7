#pragma once

#include "db/OwnFiles.h"

#include <QString>

namespace vadu::db {

// Stands before every file the program writes (or reads whole) where the clerk names it:
// backups, exports, PDF files, a printer's file output, photos. A name that leads to one of
// the program's own files is refused, whatever path leads there: a typed name, "..", a link
// anywhere along the path (also a link whose target does not exist yet, which the writer
// would create), or another hard link to one of the files or to a file inside one of the
// folders (compared by device and inode). Nothing is opened to find out: paths are resolved
// with lstat/readlink, the folders are listed and their entries stat'ed.
class OwnFileGuard {
public:
    explicit OwnFileGuard(const OwnFiles& own);

    // The guard of the running program (OwnFiles::ofProgram).
    static OwnFileGuard ofProgram();

    // Empty when `path` may be written; otherwise the refusal, naming the program's file.
    QString refusal(const QString& path) const;

private:
    struct Entry {
        QString shown; // as the program names it
        QStringList forms;
    };
    QList<Entry> files_;
    QList<Entry> folders_;
};

// OwnFileGuard::ofProgram().refusal(path).
QString ownFileRefusal(const QString& path);

} // namespace vadu::db
