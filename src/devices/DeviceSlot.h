#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace vadu::devices {

// Holds the one backend of a device kind for the whole run. The backend is made on first use
// by the factory (normally from Devices.ini); tests and the program's start-up may install
// another one at any time.
template <class T> class DeviceSlot {
public:
    explicit DeviceSlot(std::function<std::unique_ptr<T>()> factory)
        : factory_(std::move(factory)) {}

    T& get() {
        if (!instance_)
            instance_ = factory_();
        return *instance_;
    }
    // Installs a backend; an empty pointer makes the next use build one from the settings.
    void set(std::unique_ptr<T> backend) { instance_ = std::move(backend); }

private:
    std::function<std::unique_ptr<T>()> factory_;
    std::unique_ptr<T> instance_;
};

} // namespace vadu::devices
