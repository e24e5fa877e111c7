#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace vadu {

// The shared database services of every screen, usable without one. Each runs on the shared
// connection inside whatever transaction is open there; database errors throw db::DbError.

// The next document number of a code ("KD", "XF", ...): unique across workstations; an
// unknown code throws instead of giving an empty number. Its month or date part is that of
// `documentDate`, or of the program's "now" (Clock) for a document without a date.
QString GetNextBillNo(const QString& code);
QString GetNextBillNo(const QString& code, const QDate& documentDate);

// Sys_iniSet.iniValue of a code; empty when the code has no row or no value.
QString GetIniSetValue(const QString& code);

// Whether the statement returns at least one row. Values are bound (":name"), never pasted
// into the text.
bool SqlHasRows(const QString& sql, const QVariantMap& binds = {});

// Whether the logged-in user may use a function, read from the user's row and role as they
// are now: never for a disabled user or a user of a disabled role, always for a super user
// (SU_ST "y"), otherwise exactly when the named column of the user's role holds "y". Throws
// db::DbError when the rows cannot be read.
bool HasFunctionRight(const QString& flag);

// A value of UserSet.ini; "n" when the file or the key is missing.
QString ReadUserSetIni(const QString& section, const QString& key);

// The name of the default printer; empty when there is none.
QString GetDefaultPrinter();

// Waits `ms` milliseconds while the program keeps handling its events (timers, painting).
void DelayMs(int ms);

} // namespace vadu
