#pragma once

#include "admin/backup/DatabaseBackup.h"

#include <QString>
#include <functional>

namespace vadu::admin {

// Runs the steps of either engine's restore. A step ends the restore by throwing
// framework::Refused (the outcome is refused with its text) or db::DbError (failed; a lost
// connection says so); either way the live database is untouched.
BackupOutcome runRestore(const std::function<void()>& steps);

// The two engines' restores behind restoreDatabase(). Both read only the table rows of the
// chosen backup into a scratch database whose tables, indexes and views this program's own
// schema steps create (at the backup's schema version, then upgraded), check it, carry the
// live operation log over into it, and only then put it in place of the live data in one
// step. Any refusal or failure before that step leaves the live database as it was.

// SQLite: the private copy of the chosen file and the scratch are files in a folder only this
// account can write (PrivateFolder) beside the live database; the scratch is copied over the
// live database through the backup API (one write transaction).
BackupOutcome sqliteRestore(const QString& file, const BackupProgress& progress);

// PostgreSQL: the scratch is a schema of the live database; the swap drops the live tables and
// views that the scratch replaces and moves the scratch's into the live schema, in one
// transaction under the restore lock (db/RestoreGate.h).
BackupOutcome pgRestore(const QString& file, const BackupProgress& progress);

} // namespace vadu::admin
