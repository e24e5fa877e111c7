#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vadu::admin::backup_head {

// What the head of a file chosen for a restore tells, read before anything else of it:
// whether it can be a backup of the engine at all, and whether the file agrees with what its
// head says. A file that does not (a backup's first bytes and gigabytes of something else
// after them, a head alone, anything else) is refused from its head instead of being read
// whole first.

enum class Verdict { Fits, NotABackup, Damaged };

struct Reading {
    Verdict verdict = Verdict::Fits;
    // For Damaged: what does not fit, in the operator's words.
    QString detail;
};

// The bytes of a SQLite database's head that readSqliteHead reads.
constexpr qsizetype kSqliteHeadBytes = 100;

// A SQLite database: "SQLite format 3" and its null, a page size that SQLite writes (a power
// of two from 512 to 65536) and read/write versions it knows. When the head's count of pages
// is valid (SQLite keeps it so), the file must be exactly that many pages long.
Reading readSqliteHead(const QByteArray& head, qint64 fileSize);

// A PostgreSQL custom-format dump, read from the start of `file` (`fileSize` bytes long):
// "PGDMP", archive version 1.x, the integer and offset sizes and the custom format, the dump's
// time, database name and versions; then, for the archive versions 1.14 to 1.16 that
// pg_dump 12 to 17 write, its table of contents entry by entry: every entry's number, texts
// and dependencies within the file, its data's position (when recorded) after the table and
// inside the file. The table of contents is at the start of a dump and small beside its data.
Reading readPgDump(QIODevice& file, qint64 fileSize);

} // namespace vadu::admin::backup_head
