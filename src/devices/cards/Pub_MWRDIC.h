#pragma once

#include <QString>

#include <cstdint>

namespace vadu::devices {

// The contact IC reader for SLE4442 memory cards, with recognition of other memory-card chips.
// Module state for the whole run: the reader handle and the card type last recognised.

int32_t IcDeviceHandle();
// The type text of the last recognised card ("SLE4442卡", "未知卡型", ...); empty at start.
QString IcCardType();

// Opens the reader (first serial port, 9600 baud); true when it gave a handle above 0.
bool RdIcInit();
// True when the reader answers.
bool RdIcStatus();
// Recognises the inserted card and keeps its type. True only for an SLE4442 card. The card's
// security code is not presented here: it is presented only to write.
bool RdIcCheckCard();
// The text of the named area ("CardCode"; any unknown name means "CardCode"). "未知卡型" after
// an unknown card, "读卡失败" when the card cannot be read, empty for other card types.
QString RdIcReadArea(const QString& areaName);
// Whether the text fits the named area (at most half its length in bytes, in characters).
bool RdIcTextFits(const QString& areaName, const QString& text);
// How many characters the named area holds.
int RdIcAreaCapacity(const QString& areaName);
// Writes the text into the named area after presenting the security code (setting
// Sle4442SecurityCode). False for a card that is not an SLE4442 card, a refused code, a failed
// write, or a text that does not fit the area (nothing is written then).
bool RdIcWriteArea(const QString& areaName, const QString& text);
// Closes the reader; true when it closed.
bool RdIcExit();

// Test support: forgets the handle and the recognised card type.
void ResetIcModuleState();

} // namespace vadu::devices
