#pragma once

#include <QString>

namespace vadu::devices {

// The commands of the "DIY-POS PD-LED8" customer display.

// Opens the display's port.
bool PdLedInit(int port, int baud);
// Selects the display mode (ESC "s" mode) and, when that was sent, shows the text
// (ESC "Q" "A" text CR); the result of the second send, or false when the first failed.
bool PdLedShow(const QString& mode, const QString& text);

} // namespace vadu::devices
