#pragma once

#include <QString>

#include <cstdint>

namespace vadu::devices {

// The 16-bit result of a call the card did not answer (taken away, or the reader stopped
// answering); other failures are other non-zero values.
inline constexpr int16_t kRfNoAnswer = -1;

// The contactless reader for Mifare cards. Results of 16 bits are 0 on success. A backend may
// throw DeviceError.
class MifareLibrary {
public:
    virtual ~MifareLibrary() = default;
    // Opens the reader; a handle above 0 when opened.
    virtual int32_t rf_init(int port, int baud) = 0;
    // Selects the card on the reader and gives its 4-byte serial; 0 = card found.
    virtual int16_t rf_card(int32_t handle, int mode, uint32_t* serial) = 0;
    // Loads a sector key given as 12 hexadecimal digits; 0 = loaded, kRfNoAnswer when the
    // selected card no longer answers.
    virtual int16_t rf_load_key_hex(int32_t handle, int mode, int sector, const QString& key) = 0;
    // Authenticates the sector with the loaded key; 0 = authenticated, kRfNoAnswer when the
    // card no longer answers.
    virtual int16_t rf_authentication(int32_t handle, int mode, int sector) = 0;
    virtual void rf_beep(int32_t handle, int duration) = 0;
    virtual void rf_halt(int32_t handle) = 0;
    virtual void rf_reset(int32_t handle, int duration) = 0;
    virtual void rf_exit(int32_t handle) = 0;
};

} // namespace vadu::devices
