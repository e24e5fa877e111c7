#pragma once

#include <QDateTime>

namespace vadu::db {

// The database server's current local date and time (to whole seconds; invalid when the
// server gives none). Inside a transaction it is read once and the same value is returned
// until the transaction ends, so an operation dates all it writes alike and asks the server
// only once. Throws DbError on a database failure.
QDateTime serverTimestamp();

} // namespace vadu::db
