#pragma once

namespace vadu::stock {

// Registers the goods tables: dictionaries, items, charging rules, special prices and
// bindings, stores and suppliers.
void registerSchema();

} // namespace vadu::stock
