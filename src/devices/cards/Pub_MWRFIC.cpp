/*
 * Keeps the contactless reader's handle in one static, set by RfIcInit and passed to every later
 * library call. RfIcSelectCard folds the select, key-load and authentication steps into one result
 * code.
 */
#include "devices/cards/Pub_MWRFIC.h"

#include "devices/cards/CardLibraries.h"
#include "devices/cards/CardReaderSettings.h"
#include "framework/MessageBox.h"

#include <exception>

namespace vadu::devices {

namespace {

int32_t& handle() {
    static int32_t h = 0;
    return h;
}

} // namespace

int32_t RfDeviceHandle() {
    return handle();
}

bool RfIcInit() {
    try {
        // Releases a reader left open by an earlier init; any exception from the close is ignored.
        RfIcClose();
    } catch (const std::exception&) {
    }
    try {
        handle() = mifareLibrary().rf_init(0, 115200);
    } catch (const std::exception&) {
        handle() = 0;
        ShowPlainMsg(QStringLiteral("IC卡读写器初始化失败!"));
    }
    return handle() > 0;
}

int32_t RfIcSelectCard() {
    MifareLibrary& rf = mifareLibrary();
    uint32_t serial = 0;
    if (rf.rf_card(handle(), 1, &serial) != 0)
        return -1;
    // A card that stops answering has been taken away: no card, whatever the step.
    const int16_t loaded = rf.rf_load_key_hex(handle(), 0, 0, cardReaderSettings().mifareSectorKey);
    // kRfNoAnswer means the card has left, so it is reported as -1 like no card; any other failure
    // gives this step's own code.
    if (loaded != 0)
        return loaded == kRfNoAnswer ? -1 : -2;
    const int16_t authenticated = rf.rf_authentication(handle(), 0, 0);
    if (authenticated != 0)
        return authenticated == kRfNoAnswer ? -1 : -3;
    rf.rf_beep(handle(), 10);
    return static_cast<int32_t>(serial);
}

void RfIcClose() {
    MifareLibrary& rf = mifareLibrary();
    rf.rf_halt(handle());
    rf.rf_reset(handle(), 10);
    rf.rf_exit(handle());
}

} // namespace vadu::devices
