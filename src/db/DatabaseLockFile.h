#pragma once

#include <QString>

namespace vadu::db {

// One copy of the program per SQLite database. SQLite keeps its own locks as POSIX record
// locks, which belong to the process and vanish as soon as any descriptor on the file closes;
// two copies of the program on one file can then checkpoint and delete the WAL under each
// other. So the program holds, for its whole life, an exclusive flock(2) on a separate file
// beside the database (never a lock on the database itself): flock belongs to the open file,
// is dropped by the kernel when the process ends (no stale lock after a crash), and no other
// descriptor's close touches it.

// The lock file of a SQLite database: its name with ".lock" appended.
QString lockFileOf(const QString& databaseFile);

// Takes the lock of `databaseFile` (links resolved) for the rest of the process's life and
// gives back the one held before; true at once when it is already held. False when another
// process holds it (with anotherCopyText in `error`) or the lock file cannot be made (with
// the reason); the lock held before is then kept.
bool holdDatabaseLock(const QString& databaseFile, QString* error = nullptr);

// Gives back the lock held, if any (the program moved to a PostgreSQL server).
void releaseDatabaseLock();

// The refusal of a second copy of the program on the database `databaseFile`.
QString anotherCopyText(const QString& databaseFile);

} // namespace vadu::db
