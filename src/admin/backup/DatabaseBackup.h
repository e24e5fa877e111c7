#pragma once

#include <QString>

namespace vadu::admin {

// Outcome of a backup or restore. On failure `detail` names what ran (the command with its
// arguments, never the password) and the error.
struct BackupOutcome {
    bool ok = false;
    QString detail;
};

// Copies the open database into `file`. SQLite copies through the online backup API from
// the shared connection and runs SQLite's integrity check on the copy (a damaged database is
// refused with the check's first line); PostgreSQL runs `pg_dump -Fc`. Both write `<file>.tmp`
// (mode 0600) and rename it over `file` only when the copy is complete, so a failed backup never
// touches an earlier file. Refused while a transaction is open on the shared connection.
BackupOutcome backupDatabase(const QString& file);

// Replaces the open database's content with the backup in `file`, then upgrades the schema.
// SQLite copies the file into the open database through the backup API; PostgreSQL runs
// `pg_restore --clean --if-exists --single-transaction --no-owner` with a lock time-out. A
// failure leaves the database as it was. Refused while a transaction is open.
BackupOutcome restoreDatabase(const QString& file);

// The refusal while a transaction is open on the shared connection.
QString busyTransactionText();

} // namespace vadu::admin
