#pragma once

#include <QString>

namespace vadu::devices {

// The device path of the serial port that the settings call "COMn": Devices.ini [Ports]
// COMn=<path> when given, otherwise /dev/ttyS<n-1> (COM1 is /dev/ttyS0).
QString comDevicePath(int port);

} // namespace vadu::devices
