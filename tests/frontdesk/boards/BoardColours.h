#pragma once

#include "frontdesk/canvas/GraphStyles.h"

#include <QColor>

namespace vadu::test {

// A colour as the canvas keeps it, for comparing with what a board's tiles show.
inline canvas::TColor tc(const QColor& c) {
    return canvas::RGBColor(c.red(), c.green(), c.blue());
}

} // namespace vadu::test
