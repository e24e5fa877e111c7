#pragma once

namespace vadu::db {

// Registers the tables of start-up, login, rights, document numbers and the operation log,
// with the seed rows of a new database.
void registerSchema();

} // namespace vadu::db
