#pragma once

#include <QString>

namespace vadu::framework {

// Formats a number by a display mask of the classic kind used in report footers: '#' is a
// digit shown only when needed, '0' a digit always shown, '.' the decimal point, ',' turns on
// thousands separators; text before and after the digits is kept ("行数：###"). Decimals
// beyond the mask are rounded; optional trailing decimals are dropped. A value that shows no
// digit at all (0 under "####.##") gives the literal text alone.
QString formatFloatMask(double value, const QString& mask);

} // namespace vadu::framework
