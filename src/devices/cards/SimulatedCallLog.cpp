#include "devices/cards/SimulatedCallLog.h"

#include "devices/DeviceError.h"

#include <string>

namespace vadu::devices {

void SimulatedCallLog::enter(const char* call) {
    calls_.append(QString::fromLatin1(call));
    if (throwing_ == QLatin1String(call))
        throw DeviceError(std::string("simulated failure in ") + call);
}

} // namespace vadu::devices
