#pragma once

#include "admin/backup/BackupProgress.h"
#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::admin {

// Outcome of a backup or restore: done, refused (a busy transaction, a missing file, a backup
// file the restore does not take; nothing changed), or failed. A failed backup's `error` names
// what ran (the command with its arguments, never the password) and the error.
struct BackupOutcome : framework::Outcome {};

// Copies the open database into `file`. SQLite copies through the online backup API from
// the shared connection and runs SQLite's integrity check on the copy (a damaged database is
// refused with the check's first line); PostgreSQL runs `pg_dump -Fc` (pg_tools::toolPath).
// Both write a private temporary file beside `file` (BackupTempFile) through the descriptor
// that created it, never reopening it by name, and rename it over `file` only when the copy is
// complete, so a failed backup never touches an earlier file and a link at `file` is replaced,
// not followed. A file that leads to one of the program's own files is refused (the database,
// UserSet.ini: db::OwnFileGuard) and nothing is written. SQLite refuses at once when the folder has
// no room for the database. Refused while a transaction is open on the shared connection.
BackupOutcome backupDatabase(const QString& file, const BackupProgress& progress = {});

// Replaces the open database's content with the backup in `file`. The file is checked
// completely before the live database is touched: the engine's own check, a backup of this
// program, schema steps this program knows, every table of its version present, the core
// tables filled. Only its table rows are taken, into a scratch database that this program's
// schema steps build and then upgrade, so triggers, functions and views in the file never come
// along. The live operation log is kept. The scratch replaces the live data in one step; a
// refusal or failure leaves the live database as it was (EngineRestore.h). A file that does not
// start like the engine's backups, or (SQLite) for whose copies the disk has no room, is refused
// before anything is copied (restore_checks::fileProblem). A file that leads to one of the
// program's own files (the live database, its journals: db::OwnFileGuard) is refused, naming
// it, before anything opens it. Refused while a transaction is open.
BackupOutcome restoreDatabase(const QString& file, const BackupProgress& progress = {});

// The refusal while a transaction is open on the shared connection.
QString busyTransactionText();

} // namespace vadu::admin
