#pragma once

#include <QString>

namespace vadu::db {

// One copy of the program per SQLite database. SQLite keeps its own locks as POSIX record
// locks, which belong to the process and vanish as soon as any descriptor on the file closes;
// two copies of the program on one file can then checkpoint and delete the WAL under each
// other. So the program holds, for its whole life, exclusive flock(2) locks on separate files
// (never a lock on the database itself, which would mean opening it): flock belongs to the open
// file, is dropped by the kernel when the process ends (no stale lock after a crash), and no
// other descriptor's close touches it.
//
// Two lock files are held. One lies beside the database, named after its path (links
// resolved); it serves every process that reaches the folder, also from another mount
// namespace. The other is named after the file itself, its device and inode number, in the
// machine's lock folder (identityLockFolder): a copy that reaches the same file through another
// hard link, in another folder, meets it there. Both are found with stat(2) alone.

// The lock file beside a SQLite database: its name with ".lock" appended.
QString lockFileOf(const QString& databaseFile);

// The folder of the lock files named after a database file's identity: the system's lock
// folder, /run/lock, the same for every copy of the program whatever its environment.
QString identityLockFolder();

// Points identityLockFolder elsewhere (tests only).
void setIdentityLockFolder(const QString& folder);

// Empty when this process can make lock files in identityLockFolder; otherwise the refusal to
// start, naming the folder.
QString lockFolderRefusal();

// The lock file named after the identity of `databaseFile` (device and inode, links
// followed); empty while the file does not exist.
QString identityLockFileOf(const QString& databaseFile);

// Takes the locks of `databaseFile` (links resolved) for the rest of the process's life and
// gives back the ones held before; true at once when they are already held. A file that does
// not exist yet has no identity: its path lock alone is taken, and a later call once the
// file exists adds the identity lock. False when another process holds either lock (with
// anotherCopyText in `error`), when the lock folder cannot be written (lockFolderRefusal) or a
// lock file cannot be made (with the reason); the locks held before are then kept.
bool holdDatabaseLock(const QString& databaseFile, QString* error = nullptr);

// Gives back the locks held, if any (the program moved to a PostgreSQL server).
void releaseDatabaseLock();

// The refusal of a second copy of the program on the database `databaseFile`.
QString anotherCopyText(const QString& databaseFile);

} // namespace vadu::db
