#pragma once

#include <QString>

#include <memory>

namespace vadu::devices {

// The visual-card reader/writer: rewritable cards that carry a card number and show a printed
// face. The device is opened on a serial port, driven by numbered commands, and busy (state 3)
// while a command runs. A backend may throw DeviceError.
class VisualCardDevice {
public:
    virtual ~VisualCardDevice() = default;
    // Opens the device on serial port `port` ("COMn") with three further settings.
    virtual void Open(int port, int a, int b, int c) = 0;
    // The set-up call made after opening.
    virtual void Prepare(int value) = 0;
    // Sends one command: its code, its text and two further arguments.
    virtual void SendCommand(int code, const QString& text, int value, bool flag) = 0;
    // The two closing calls, in this order.
    virtual void Finish() = 0;
    virtual void Close() = 0;
    // 3 while the device is busy.
    virtual int State() = 0;
    // The text the device last read from a card.
    virtual QString Text() const = 0;
};

// The workstation's visual-card device: simulated unless another one is installed.
VisualCardDevice& visualCardDevice();
void setVisualCardDevice(std::unique_ptr<VisualCardDevice> device);

// The card number read from a visual card (empty on any failure; no message). The port is the
// number after "COM" in `visualCardCom` (1 when nothing follows).
QString ReadVisualCard(const QString& visualCardCom);
// Writes the card number and the face text to a visual card; false on any failure.
bool WriteMemberVisualCard(const QString& visualCardCom, const QString& cardNumber,
                           const QString& cardText);
// The port number of a visual-card port setting: what follows "COM" in the trimmed text, 1 when
// nothing does; 0 when that is not a number.
int VisualCardPort(const QString& visualCardCom);

} // namespace vadu::devices
