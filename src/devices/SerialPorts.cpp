/*
 * Resolves a COM number to a device path, reading Devices.ini on every call, so a change to
 * [Ports] applies to the next lookup.
 */
#include "devices/SerialPorts.h"

#include "devices/DevicesIni.h"

namespace vadu::devices {

QString comDevicePath(int port) {
    const QString configured =
        loadDevicesIni().value(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port));
    if (!configured.isEmpty())
        return configured;
    // For example, port 3 with no or an empty COM3 entry gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

} // namespace vadu::devices
