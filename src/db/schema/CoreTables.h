#pragma once

#include <QString>

namespace vadu::db::schema {

// DDL of the tables that start-up, login, rights, document numbers and the operation log
// need: users and roles, screen rights and their catalogues, document rules and counters,
// coded and system parameters, workstation settings, shifts, payment types, the operation
// log and the report templates.
QString coreTablesDdl();

} // namespace vadu::db::schema
