/*
 * Builds a new IniFile over Devices.ini in the program folder on every call; nothing is cached
 * here.
 */
#include "devices/DevicesIni.h"

#include "db/ProgramFolder.h"

namespace vadu::devices {

db::IniFile loadDevicesIni() {
    return db::IniFile(programPath(QStringLiteral("Devices.ini")));
}

} // namespace vadu::devices
