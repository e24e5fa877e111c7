#pragma once

namespace vadu::framework {

// Registers the member and card record (HY_Member) and the card ledger (HY_Cardio), which
// the shared card-posting service writes.
void registerSchema();

} // namespace vadu::framework
