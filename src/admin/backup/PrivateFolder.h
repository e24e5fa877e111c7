#pragma once

#include <QString>

namespace vadu::admin {

// A folder `<file>.vadu-restore-<random>` beside `file` that only this account can enter or
// write (mode 0700, created by mkdtemp), where a restore keeps its private copy of the chosen
// backup and builds its scratch database. SQLite opens those files by name, and so do their
// journals: inside a folder no other account can write into, nobody can put a link or a file
// of their own at such a name. The folder is held under an exclusive advisory lock (flock)
// while this program uses it, so one that can be locked was left by an ended program.
//
// The folder is created only where no other account can move it away and put a folder of its
// own at its name: every folder from `file`'s up to the root belongs to this account or to
// root, and others may write into it only when its sticky bit keeps them from moving entries
// that are not theirs (as in /tmp).
class PrivateFolder {
public:
    explicit PrivateFolder(QString besideFile);
    ~PrivateFolder(); // removes the files this program put in it, and the folder
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Removes folders that ended restores left beside the file, then creates and locks the
    // folder. False with the reason in `error`.
    bool create(QString* error);
    const QString& path() const { return path_; }
    // The name `name` in the folder.
    QString filePath(const QString& name) const;

    // Why other accounts could move what is in `folder` or in a folder above it; empty when
    // they cannot.
    static QString unsafeFolderText(const QString& folder);

private:
    QString file_;
    QString path_;
    int fd_ = -1;
};

// Removes the private folders that ended restores left beside `file`: folders with the names
// above, of this account, that no running program holds locked, with the temporary files and
// journals a restore keeps in them. A folder that holds anything else stays. Returns the number
// removed.
int removeStalePrivateFolders(const QString& file);

} // namespace vadu::admin
