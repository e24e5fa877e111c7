#pragma once

class QSqlDatabase;
struct pg_conn;

namespace vadu::db {

// The client library's connection under an open PostgreSQL connection of the driver; null for
// any other connection.
pg_conn* pgConnection(QSqlDatabase& db);

// Whether `db` is an open PostgreSQL connection inside a transaction (where a cursor can live).
bool pgInTransaction(QSqlDatabase& db);

} // namespace vadu::db
