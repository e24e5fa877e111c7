#pragma once

#include "framework/refusal/Refusal.h"

#include <QSet>
#include <QString>
#include <QStringList>

class QIODevice;

namespace vadu::admin::restore_checks {

// The checks a restore makes on the chosen file and on the scratch database it builds from
// it, before the live database is touched, and their refusals.

// The file is no database backup of this program.
QString notOurBackupText();
// The file fails the engine's own check (SQLite's integrity check, pg_restore's reading).
QString damagedText(const QString& detail);
// The file was written by a newer program: it records schema steps this one does not know.
QString newerBackupText(const QStringList& unknownIds);
// Tables of the file's schema version that the file does not hold, or holds otherwise.
QString incompleteText(const QStringList& tables);
// The connection to the server broke while a restore ran; `detail` is the driver's text.
QString connectionLostText(const QString& detail);
// The live operation log could not be carried into the restored data, so nothing was restored;
// `detail` is the engine's text.
QString logNotKeptText(const QString& detail);
// `needed` bytes do not fit into the `available` ones of `folder`.
QString notEnoughSpaceText(qint64 needed, qint64 available, const QString& folder);

// The checks made before anything is read or copied, so that a file that cannot be restored
// is refused at once, however large: the file's first bytes must be those of the engine's
// backups (a SQLite database; a PostgreSQL custom-format dump) and agree with the file's
// length (backup_head), and a SQLite restore, which builds a private copy and a scratch
// database beside the live one, needs room for both.
framework::Check headerProblem(QIODevice& file, qint64 fileSize, bool sqlite);
// The room a SQLite restore of a file of `fileSize` bytes takes in the live database's folder.
qint64 sqliteRestoreNeeds(qint64 fileSize);
// Refuses when `needed` bytes do not fit into `available` (a negative `available`: unknown).
framework::Check spaceProblem(qint64 needed, qint64 available, const QString& folder);
// Both checks on the chosen file; `workFolder` is where a SQLite restore writes.
framework::Check fileProblem(const QString& file, bool sqlite, const QString& workFolder);
// The bytes free in `folder` for this program; -1 when they cannot be told.
qint64 availableBytes(const QString& folder);

// The recorded steps among `ids` that this program does not know, sorted.
QStringList unknownSteps(const QSet<QString>& ids);

// The steps a complete record lacks: every library's steps are applied in order, so a library's
// recorded steps are the first ones of its list; the first library's first step (the core
// tables) is always there. Returns the steps missing before a recorded one, in order.
QStringList missingSteps(const QSet<QString>& ids);
// The record of schema steps is incomplete: `ids` are the steps missing.
QString missingStepsText(const QStringList& ids);

// Refuses a backup whose record of schema steps is unknown or incomplete; nothing when the
// steps can be rebuilt by this program.
framework::Check stepsProblem(const QSet<QString>& ids);

// Checks the database on the shared connection after it was filled and upgraded: the core
// tables hold rows and a super user can log in. Throws db::DbError.
framework::Check restoredDatabaseProblem();

} // namespace vadu::admin::restore_checks
