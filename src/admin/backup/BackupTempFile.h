#pragma once

#include <QString>

namespace vadu::admin {

// The temporary file `<file>.<random>.tmp` a backup is written into before it replaces `file`
// (a restore also builds its scratch database in one). It is created owner-only under a name
// nobody can guess (db::createPrivateFile) and held under an exclusive advisory lock (flock)
// while this program uses it; the kernel drops the lock when the program ends in any way
// (crash, kill), so a temporary file that can be locked is one that nobody uses any more.
class BackupTempFile {
public:
    explicit BackupTempFile(QString file);
    ~BackupTempFile(); // removes the temporary file unless it was moved over the target
    BackupTempFile(const BackupTempFile&) = delete;
    BackupTempFile& operator=(const BackupTempFile&) = delete;

    // Removes stale temporary files of the target's folder, then creates and locks the
    // temporary file. False with the reason in `error`.
    bool create(QString* error);
    const QString& path() const { return tmp_; }
    // Replaces the target by the written temporary file in one step.
    bool moveOverTarget(QString* error);

private:
    QString file_;
    QString tmp_;
    int fd_ = -1;
    bool moved_ = false;
};

// Removes the temporary backups that an ended program left in `folder`: files named
// "*.tmp" that hold the start of a database copy (a SQLite file or a PostgreSQL custom dump)
// or nothing yet, and that no running program holds locked, with the journal files SQLite
// keeps beside them. Other files are left alone. Returns the number removed.
int removeStaleBackupTemps(const QString& folder);

} // namespace vadu::admin
