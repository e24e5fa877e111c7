#pragma once

namespace vadu::stock {

// Money to whole cents, the one rounding of every amount shown or stored with two decimals.
// The value is snapped to a millionth of a cent first, so the representation error of a
// floating amount never decides the cent (179.99999999999997 is 180.00, 1.005 is 1.01, 2.675
// is 2.68); a half cent then goes away from zero (-1.005 is -1.01).
double roundCents(double amount);

} // namespace vadu::stock
