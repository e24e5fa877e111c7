#pragma once

namespace vadu::db {

// Registers the tables of start-up, login, rights, document numbers and the operation log,
// with the rows a new database starts with.
void registerSchema();

} // namespace vadu::db
