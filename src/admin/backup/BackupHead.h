#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vadu::admin::backup_head {

// What the first bytes of a file chosen for a restore tell, read before anything else of
// it: whether it can be a backup of the engine at all, and whether the file is as long as
// its head says. A file that is not (a few bytes of a backup's head and gigabytes after it, a
// head alone, anything else) is refused from its head instead of being read whole first.

// How many bytes of the file's head the checks read (at most).
constexpr qsizetype kHeadBytes = 64 * 1024;

enum class Verdict { Fits, NotABackup, Damaged };

struct Reading {
    Verdict verdict = Verdict::Fits;
    // For Damaged: what does not fit, in the operator's words.
    QString detail;
};

// A SQLite database: "SQLite format 3" and its null, a page size that SQLite writes (a power
// of two from 512 to 65536) and read/write versions it knows. When the head's count of pages
// is valid (SQLite keeps it so), the file must be exactly that many pages long.
Reading readSqliteHead(const QByteArray& head, qint64 fileSize);

// A PostgreSQL custom-format dump: "PGDMP", archive version 1.x, integer and offset sizes
// that pg_dump writes, the custom format, then the dump's time, database name and versions
// (short strings) and a table of contents with at least one entry; all within the file.
Reading readPgDumpHead(const QByteArray& head, qint64 fileSize);

} // namespace vadu::admin::backup_head
