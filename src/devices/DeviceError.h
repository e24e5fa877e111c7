#pragma once

#include <stdexcept>
#include <string>

namespace vadu::devices {

// Raised by a device backend when the device itself fails (a driver error, a lost
// connection). The card-reader routines catch it where a failed call is a normal outcome.
class DeviceError : public std::runtime_error {
public:
    explicit DeviceError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace vadu::devices
