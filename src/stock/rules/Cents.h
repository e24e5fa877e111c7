#pragma once

#include "framework/numbers/Money.h"

namespace vadu::stock {

// The one cents rounding lives with the framework's numbers; stock code names it here.
using framework::roundCents;

} // namespace vadu::stock
