#pragma once

#include <QString>

namespace vadu::admin {

// The temporary file `<file>.vadu-<random>.tmp` a backup is written into before it replaces
// `file` (a restore also keeps its copy and its scratch database in such files, inside its
// PrivateFolder). It is created owner-only under a name nobody can guess
// (db::createPrivateFile) and held under an exclusive advisory lock (flock) while this program
// uses it; the kernel drops the lock when the program ends in any way (crash, kill), so a
// temporary file that can be locked is one that nobody uses any more.
// A backup writes only through descriptor(), never through the name: in a folder that others
// may write to, whatever is found at the name later is not this program's file.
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
    // The open, locked file (read and write); it stays this object's.
    int descriptor() const { return fd_; }
    // Replaces the target by the written temporary file in one step. Fails with
    // swappedText() when the file at the temporary name, or afterwards at the target's, is not
    // the one this object created.
    bool moveOverTarget(QString* error);
    static QString swappedText(const QString& name);

private:
    bool isOurFileAt(const QString& name) const;

    QString file_;
    QString tmp_;
    int fd_ = -1;
    bool moved_ = false;
};

// Whether `name` is one of the temporary file names above.
bool isBackupTempName(const QString& name);

// Removes the temporary backups that an ended program left in `folder`: files with the
// temporary names above that hold the start of a database copy (a SQLite file or a PostgreSQL
// custom dump) or nothing yet, and that no running program holds locked, with the journal
// files SQLite keeps beside them. Any other file, whatever its name or content, is left alone,
// and one of the program's own files under such a name (db::OwnFileGuard) is not even opened.
// Returns the number removed.
int removeStaleBackupTemps(const QString& folder);

} // namespace vadu::admin
