/*
 * Records each call before acting; a scripted throw wins over a scripted pull, which then stays
 * pending. A pull fires only once.
 */
#include "devices/cards/SimulatedCallLog.h"

#include "devices/DeviceError.h"

#include <string>

namespace vadu::devices {

bool SimulatedCallLog::enter(const char* call) {
    calls_.append(QString::fromLatin1(call));
    if (throwing_ == QLatin1String(call))
        throw DeviceError(std::string("simulated failure in ") + call);
    if (pulling_ != QLatin1String(call))
        return false;
    pulling_.clear();
    return true;
}

} // namespace vadu::devices
