/*
 * Routes the customer-display calls by the model setting. Only model "1" reaches the PD-LED8
 * commands, and every other model is treated as done.
 */
#include "devices/display/Pub_PosCheckLed.h"

#include "devices/display/Pub_DiyPosPdLed.h"

namespace vadu::devices {

namespace {
const QString kDrivenModel = QStringLiteral("1");
constexpr int kBaud = 2400;
} // namespace

int PosLedPortNumber(const QString& comName) {
    // Names must match exactly: "COM10" and "com3" both fall through to port 1.
    for (int port = 1; port <= 9; ++port)
        if (comName == QStringLiteral("COM%1").arg(port))
            return port;
    return 1;
}

bool PosLedOpen(const QString& comName, const QString& model) {
    if (model != kDrivenModel)
        return true;
    return PdLedInit(PosLedPortNumber(comName), kBaud);
}

bool PosLedShow(const QString& model, const QString& mode, const QString& text) {
    if (model != kDrivenModel)
        return true;
    return PdLedShow(mode, text);
}

} // namespace vadu::devices
