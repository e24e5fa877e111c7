#pragma once

#include <QString>
#include <functional>

struct sqlite3;

namespace vadu::admin::sqlite_files {

// Called with the bytes written so far while SQLite writes a database through a descriptor.
using WriteProgress = std::function<void(qint64 written)>;

// Opens a new SQLite database that SQLite reads and writes only through `fd`, an open file
// this program created (BackupTempFile): the file is never opened again by its name, so a
// link or another file swapped in at that name in the meantime never receives a byte. The
// database keeps no journal (a copy cut off half-way is discarded anyway) and its temporary
// tables stay in memory. The caller keeps `fd` and closes it after the handle. `progress`, when
// given, hears of every write. Null with SQLite's reason in `error` on failure.
sqlite3* openOnDescriptor(int fd, QString* error, WriteProgress progress = {});

// A copy taken from a database in WAL mode keeps that mode in its header, and a database on a
// descriptor has no log beside it: marks the closed copy on `fd` as a database with a rollback
// journal again (header bytes 18 and 19), which it is, all its pages being in the file. False
// with the reason in `error`.
bool markWithoutLog(int fd, QString* error);

} // namespace vadu::admin::sqlite_files
