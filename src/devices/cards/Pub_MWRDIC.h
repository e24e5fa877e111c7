#pragma once

#include <QString>

#include <cstdint>
#include <optional>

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
// The same, but none when the card cannot be read (taken out, not answering).
std::optional<QString> RdIcTryReadArea(const QString& areaName);
// Whether the text fits the named area (at most half its length in bytes, in characters).
bool RdIcTextFits(const QString& areaName, const QString& text);
// How many characters the named area holds.
int RdIcAreaCapacity(const QString& areaName);
enum class IcWriteOutcome {
    Written,     // the area reads back as written
    NotWritten,  // not an SLE4442 card, no answer, a failed write, or a text too long
    CodeRefused, // the security code was refused; `attemptsLeft` presentations remain
    CardLocked,  // the card is locked for good: no presentation remains
    NotVerified, // the area does not read back as written
};

struct IcWriteResult {
    IcWriteOutcome outcome = IcWriteOutcome::NotWritten;
    int attemptsLeft = 0;
};

// Writes the text into the named area after presenting the security code (setting
// Sle4442SecurityCode), then reads the area back: written only when it reads back as written.
// A text that does not fit the area is not written at all.
IcWriteResult RdIcWriteAreaChecked(const QString& areaName, const QString& text);
// The same; true when written.
bool RdIcWriteArea(const QString& areaName, const QString& text);
// Closes the reader; true when it closed.
bool RdIcExit();

// Test support: forgets the handle and the recognised card type.
void ResetIcModuleState();

} // namespace vadu::devices
