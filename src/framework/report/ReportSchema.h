#pragma once

namespace vadu::report {

// Registers the report module's seed data (module "report"): the default checkout receipt
// template of the menu name "结账单打印". Runs after the core tables and menus exist.
void registerSchema();

} // namespace vadu::report
