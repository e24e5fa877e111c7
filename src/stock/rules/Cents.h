#pragma once

#include "framework/numbers/Money.h"

namespace vadu::stock {

// The one cents rounding lives with the framework's numbers; stock code names it here.
using framework::roundCents;

// A document line's amount, as stored and shown: its price times its quantity in whole cents
// (3 at 3.335 is 10.01, not 10.004999999999999).
inline double lineAmount(double price, double number) {
    return roundCents(price * number);
}

} // namespace vadu::stock
