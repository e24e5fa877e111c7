/*
 * Builds the display's escape commands and sends them through the installed display port, one send
 * per command.
 */
#include "devices/display/Pub_DiyPosPdLed.h"

#include "devices/display/PoleDisplayLibrary.h"

namespace vadu::devices {

namespace {
const QChar kEsc(27);
const QChar kCr(13);
} // namespace

bool PdLedInit(int port, int baud) {
    return poleDisplayLibrary().com_init(port, baud);
}

bool PdLedShow(const QString& mode, const QString& text) {
    PoleDisplayLibrary& display = poleDisplayLibrary();
    const QString selectMode = kEsc + QStringLiteral("s") + mode;
    // When the mode send fails, the function stops here, so the text is never sent without its
    // mode.
    if (!display.com_send(selectMode, int(selectMode.size())))
        return false;
    const QString show = kEsc + QStringLiteral("QA") + text + kCr;
    return display.com_send(show, int(show.size()));
}

} // namespace vadu::devices
