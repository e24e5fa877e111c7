#pragma once

#include "framework/refusal/Refusal.h"

#include <QSet>
#include <QString>
#include <QStringList>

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
