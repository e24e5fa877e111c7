#pragma once

namespace vadu::admin {

// The tables of the administration tools (notice pages): added to the schema registry after
// the administration tables.
void registerToolSchema();

} // namespace vadu::admin
