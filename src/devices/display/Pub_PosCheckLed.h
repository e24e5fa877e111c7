#pragma once

#include <QString>

namespace vadu::devices {

// The customer display as the checkout uses it. Model "1" ("川田科技DIY-POS PD-LED8") is
// driven at 2400 baud; any other model ("2" "中科英泰CD109/110", empty, ...) is not driven
// and every call answers true.

// The port number of a port name: "COM1" to "COM9" exactly; anything else is port 1.
int PosLedPortNumber(const QString& comName);
bool PosLedOpen(const QString& comName, const QString& model);
bool PosLedShow(const QString& model, const QString& mode, const QString& text);

} // namespace vadu::devices
