#pragma once

class QSqlDatabase;
struct pg_conn;

namespace vadu::db {

// The client library's connection under an open PostgreSQL connection of the driver; null for
// any other connection.
pg_conn* pgConnection(QSqlDatabase& db);

} // namespace vadu::db
