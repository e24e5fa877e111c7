#pragma once

namespace vadu::frontdesk {

// Registers the front-desk tables (venue bookings).
void registerSchema();

} // namespace vadu::frontdesk
