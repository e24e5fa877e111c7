#pragma once

#include "db/Database.h"

#include <QString>

namespace vadu::db::userset {

// UserSet.ini in the program folder: the connection values, the last user and shift, the
// booking boards' first and last hour and the backup folder. The file holds the database
// password, so it is always written with owner-only permissions.
QString path();

// Any value; `fallback` when the file or the key is missing.
QString value(const QString& section, const QString& key, const QString& fallback = QString());
// Writes one value (creating the file or section when missing). False with a message in
// `error` when the file cannot be written, or when the section, key or value holds a line
// break or another control character (nothing is written then).
bool setValue(const QString& section, const QString& key, const QString& value,
              QString* error = nullptr);

// [DBConn] Server, DataBase, User, Password, SslMode, SslRootCert; each empty when missing.
ConnectionSettings readConnection();
// Writes Server, DataBase, User and Password trimmed, in that order. SslMode and SslRootCert
// are edited by hand only and stay as they are. Nothing is written when a value holds a line
// break or another control character.
bool writeConnection(const ConnectionSettings& settings, QString* error = nullptr);

// [Emp] LastEmpCode and BanCiCode (empty when missing).
QString lastEmpCode();
QString banCiCode();
// [Report] CellsStartTime ("00:00" when missing) and CellsEndTime ("24:00" when missing).
QString cellsStartTime();
QString cellsEndTime();
// [BackUp] BackPath (empty when missing).
QString backPath();

} // namespace vadu::db::userset
