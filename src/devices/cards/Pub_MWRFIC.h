#pragma once

#include <QString>

#include <cstdint>

namespace vadu::devices {

// The contactless reader for Mifare cards. Module state: the reader handle.

int32_t RfDeviceHandle();

// Closes a reader left open, then opens it (first port, 115200 baud); true when it gave a
// handle above 0. A device error shows the plain box "IC卡读写器初始化失败!".
bool RfIcInit();
// Selects the card on the reader and authenticates sector 0 with the sector key (setting
// MifareSectorKey): the card's serial as a signed 32-bit number, or -1 no card (also a card
// that stops answering during the selection), -2 the key was not loaded, -3 authentication
// failed.
int32_t RfIcSelectCard();
// Halts the card, resets and closes the reader; results ignored.
void RfIcClose();

// The card number of a serial: its signed decimal text (a serial of 2^31 or more is negative).
inline QString RfIcCardNumber(int32_t serial) {
    return QString::number(serial);
}

} // namespace vadu::devices
