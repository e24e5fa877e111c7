/*
 * Holds the workstation's pole-display port in a shared slot whose default is SerialPoleDisplay.
 * It implements that port over QSerialPort: com_init reopens and configures the port, and com_send
 * writes Latin-1 bytes and waits for them to leave.
 */
#include "devices/display/SerialPoleDisplay.h"

#include "devices/DeviceSlot.h"
#include "devices/SerialPorts.h"

#include <QCoreApplication>

namespace vadu::devices {

namespace {

DeviceSlot<PoleDisplayLibrary>& poleDisplaySlot() {
    static DeviceSlot<PoleDisplayLibrary> s(
        [] { return std::unique_ptr<PoleDisplayLibrary>(new SerialPoleDisplay); });
    return s;
}

} // namespace

PoleDisplayLibrary& poleDisplayLibrary() {
    return poleDisplaySlot().get();
}

void setPoleDisplayLibrary(std::unique_ptr<PoleDisplayLibrary> library) {
    poleDisplaySlot().set(std::move(library));
}

bool SerialPoleDisplay::com_init(int port, int baud) {
    // A port that is already open is closed first, so a second com_init moves to the new port.
    if (serial_.isOpen())
        serial_.close();
    serial_.setPortName(comDevicePath(port));
    if (!serial_.open(QIODevice::ReadWrite))
        return false;
    // The port stays open between sends; close it while the application still runs.
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &serial_, &QSerialPort::close,
                         Qt::UniqueConnection);
    // The settings are applied after opening. The first one refused stops the chain and gives
    // false, while the port stays open.
    return serial_.setBaudRate(baud) && serial_.setDataBits(QSerialPort::Data8) &&
           serial_.setParity(QSerialPort::NoParity) && serial_.setStopBits(QSerialPort::OneStop) &&
           serial_.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialPoleDisplay::com_send(const QString& command, int count) {
    if (!serial_.isOpen())
        return false;
    // A count beyond the command's size sends the whole command. Characters outside Latin-1 do not
    // survive toLatin1.
    const QByteArray bytes = command.left(count).toLatin1();
    if (serial_.write(bytes) != bytes.size())
        return false;
    // The send counts as done when the bytes were flushed within two seconds, or when nothing is
    // left queued.
    return serial_.waitForBytesWritten(2000) || serial_.bytesToWrite() == 0;
}

} // namespace vadu::devices
