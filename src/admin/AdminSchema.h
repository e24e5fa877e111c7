#pragma once

namespace vadu::admin {

// Registers the administration tables (venue types and venues).
void registerSchema();

} // namespace vadu::admin
