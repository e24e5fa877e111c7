#pragma once

#include "devices/display/PoleDisplayLibrary.h"

#include <QSerialPort>

namespace vadu::devices {

// The display port over QSerialPort: "COMn" is the device path that SerialPorts.h gives it,
// 8 data bits, no parity, 1 stop bit. The port stays open for the following sends until it is
// opened again or the program ends; characters go out as 8-bit bytes (Latin-1).
class SerialPoleDisplay : public PoleDisplayLibrary {
public:
    bool com_init(int port, int baud) override;
    bool com_send(const QString& command, int count) override;

private:
    QSerialPort serial_;
};

} // namespace vadu::devices
