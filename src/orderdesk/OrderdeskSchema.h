#pragma once

namespace vadu::orderdesk {

// Registers the order-desk tables: checkouts with their payment rows, private-training
// purchases, consumptions and trainer bookings.
void registerSchema();

} // namespace vadu::orderdesk
