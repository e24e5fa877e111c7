#pragma once

namespace vadu::shell {

// Registers the shell's tables (module "shell"): the reminder items, the reminder schedules
// and the reminders that have fallen due.
void registerSchema();

} // namespace vadu::shell
