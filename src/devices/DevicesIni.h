#pragma once

#include "db/IniFile.h"

namespace vadu::devices {

// The workstation's device settings: Devices.ini in the program folder (a missing file reads
// as empty, so every device keeps its defaults).
db::IniFile loadDevicesIni();

} // namespace vadu::devices
