#pragma once

#include <QString>

namespace vadu::framework {

// Money to whole cents, the one rounding of every amount shown, summed or stored. The value is
// snapped to a millionth of a cent first, so the representation error of a floating amount
// never decides the cent (179.99999999999997 is 180.00, 1.005 is 1.01, 2.675 is 2.68); a half
// cent then goes away from zero (-1.005 is -1.01).
double roundCents(double amount);

// The amount as a whole number of cents, for exact sums and comparisons.
long long wholeCents(double amount);

// The value with exactly `decimals` decimals, rounded as roundCents rounds (snapped, a half
// away from zero); never "-0.00". With `grouping` the whole part has thousands separators
// ("1,250.00").
QString fixedText(double value, int decimals, bool grouping = false);

// The value rounded to `decimals` decimals as fixedText rounds it, in whole units of the last
// decimal (cents for 2): what a column of fixed decimals adds up.
long long wholeUnits(double value, int decimals);
// A number of whole units of the last of `decimals` decimals as a value (wholeUnits back).
double wholeUnitsValue(long long units, int decimals);

// An amount as every screen, export and print shows it: roundCents, two decimals ("15.90").
QString moneyText(double amount);

} // namespace vadu::framework
