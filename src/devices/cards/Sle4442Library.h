#pragma once

#include <QString>

#include <cstdint>

namespace vadu::devices {

// Results of csc_4442 besides 0 (accepted) and the attempts left.
inline constexpr int16_t kIcNoAnswer = -1;
inline constexpr int16_t kIcCardLocked = -2;

// The contact IC card reader for SLE4442 memory cards (and recognition of other memory-card
// chips). Results of 16 bits are 0 on success. A backend may throw DeviceError.
class Sle4442Library {
public:
    virtual ~Sle4442Library() = default;
    // Opens the reader; a handle above 0 when opened.
    virtual int32_t auto_init(int port, int baud) = 0;
    // 0 = the reader answers; the state tells whether a card is inserted.
    virtual int16_t get_status(int32_t handle, int32_t* state) = 0;
    // The chip code of the inserted card (see IcChipTypes.h); 0 when no card answers.
    virtual int16_t chk_card(int32_t handle) = 0;
    // Presents the card's programmable security code: 0 accepted; 1 or 2 refused, with that
    // many presentations left before the card locks; kIcCardLocked no presentation left (the
    // card is locked for good and ignores writes); kIcNoAnswer no card answered; any other
    // value refused for another reason.
    virtual int16_t csc_4442(int32_t handle, int length, const uint8_t* code) = 0;
    // Copies `length` bytes of main memory from `offset` into `buffer`; 0 = read.
    virtual int16_t srd_4442(int32_t handle, int16_t offset, int16_t length, uint8_t* buffer) = 0;
    // Writes `length` bytes of `buffer` to main memory at `offset`; 0 = sent. A card that has
    // not accepted the security code ignores writes without saying so: only reading the area
    // back tells whether the bytes are on the card.
    virtual int16_t swr_4442(int32_t handle, int16_t offset, int16_t length,
                             const uint8_t* buffer) = 0;
    virtual void dv_beep(int32_t handle, int duration) = 0;
    // Closes the reader; 0 = closed.
    virtual int16_t ic_exit(int32_t handle) = 0;
};

} // namespace vadu::devices
