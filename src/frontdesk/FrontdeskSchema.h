#pragma once

namespace vadu::frontdesk {

// Registers the front-desk tables: venue bookings, bills and their lines, locker rentals and
// deposits.
void registerSchema();

} // namespace vadu::frontdesk
