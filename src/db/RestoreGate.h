#pragma once

#include <QString>

namespace vadu::db {

// Keeps the other workstations off a PostgreSQL database while one of them restores a
// backup into it, and tells them afterwards that what they hold on screen is from before.
//
// The restoring desk holds an exclusive advisory lock for the whole restore. Every
// transaction of every desk first takes the same lock shared (for the transaction only), so:
//   - a restore starts only after the transactions already running have ended;
//   - a transaction begun during the restore is refused with restoreRunningText() instead
//     of reading tables that are being dropped and re-created under it.
// A restore re-creates every table, so the identity (oid) of Sys_SchemaVersion changes. Each
// desk notes it at its first transaction; a transaction that finds another one is refused
// with restoreDoneText() from then on, until the program is started again (its screens and
// cached rows describe the database as it was before). SQLite does nothing here.
namespace restore_gate {

// Called by Transaction right after BEGIN on the shared connection; throws DbError.
void checkInTransaction();

// The restoring desk: takes the exclusive lock (waiting at most the session's lock wait for
// running transactions), and gives it back after the restore, noting the new identity so
// that this desk goes on. Both throw DbError.
void lockForRestore();
void unlockAfterRestore();

// Forgets the noted identity (a new connection to a possibly different database).
void forget();

// The start of the names of the scratch schemas a restore builds the new data in.
QString scratchSchemaPrefix();
// Drops the scratch schemas that ended restores left behind (the program was killed, the
// connection broke). Call only while holding the restore lock, so no restore uses them.
// Throws DbError.
void removeLeftScratches();
// At the program's start: drops the scratch schemas left behind when no other workstation
// restores or works in a transaction right now (the restore lock is free), and otherwise
// leaves them for a later start or the next restore. Never throws; SQLite does nothing.
void removeLeftScratchesAtStart();

// While it lives, the shared connection works on a restore's scratch copy of the schema:
// transactions do not compare identities, and what was noted before comes back afterwards.
class Aside {
public:
    Aside();
    ~Aside();
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

private:
    qint64 noted_;
    bool restoredElsewhere_;
};

QString restoreRunningText();
QString restoreDoneText();

} // namespace restore_gate

} // namespace vadu::db
