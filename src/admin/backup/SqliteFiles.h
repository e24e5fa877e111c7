#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace vadu::admin::sqlite_files {

// The SQLite handle under the shared connection; nullptr when it is not SQLite.
sqlite3* sharedHandle();

// Copies database `from` into `to` page by page, in one write transaction of `to`; retries
// while either is locked by another connection for a short while. Returns SQLite's code.
int copyPages(sqlite3* to, sqlite3* from);

// SQLite's message for `rc` on `handle`.
QString errorText(sqlite3* handle, int rc);
// What SQLite's code `rc` means for a file being read or written, in the operator's words,
// with SQLite's own message `detail` after it in brackets.
QString inOurWords(int rc, const QString& detail);

// SQLite's own integrity check of a database: the empty string when it answers "ok",
// otherwise its first line.
QString integrityProblem(sqlite3* handle);

// Runs one statement, the texts `binds` bound to ?1, ?2... Returns SQLite's code (SQLITE_OK on
// success).
int run(sqlite3* handle, const QString& sql, const QStringList& binds = {});

// The first column of every row of `sql` (texts bound as for run()), as text; `rc` gets
// SQLite's code.
QStringList column(sqlite3* handle, const QString& sql, int* rc, const QStringList& binds = {});

// An identifier in double quotes.
QString quoted(const QString& name);

// Opens `path` with `flags`; nullptr with the reason in `error` (in the operator's words,
// inOurWords) and SQLite's code in `rc` when given.
sqlite3* open(const QString& path, int flags, QString* error, int* rc = nullptr);

} // namespace vadu::admin::sqlite_files
