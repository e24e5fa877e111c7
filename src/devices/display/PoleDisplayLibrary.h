#pragma once

#include <QString>

#include <memory>

namespace vadu::devices {

// The customer pole display's port: open a serial port, send a command.
class PoleDisplayLibrary {
public:
    virtual ~PoleDisplayLibrary() = default;
    // Opens serial port `port` ("COMn") at the baud rate; true when open.
    virtual bool com_init(int port, int baud) = 0;
    // Sends the first `count` characters of the command; true when sent.
    virtual bool com_send(const QString& command, int count) = 0;
};

// The workstation's display port: a real serial port unless another one is installed.
PoleDisplayLibrary& poleDisplayLibrary();
void setPoleDisplayLibrary(std::unique_ptr<PoleDisplayLibrary> library);

} // namespace vadu::devices
