#pragma once

namespace vadu::stock {

// Registers the goods tables (item types, units, charging rules, items).
void registerSchema();

} // namespace vadu::stock
