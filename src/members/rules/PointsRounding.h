#pragma once

namespace vadu::members {

// A value rounded to a whole number, a half going to the even neighbour, after snapping it
// to 1e-6 (so 0.49999999999 counts as 0.5): gift points, cash-back prices, typed recharge uses
// and the averages and rates of the card-type analysis.
double roundSnappedHalfEven(double value);

// Uses or days typed as a number, taken as a whole number rounded half to even as they are:
// 2.5 → 2, 3.5 → 4, −2.5 → −2.
double roundHalfEven(double value);

} // namespace vadu::members
