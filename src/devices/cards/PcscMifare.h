#pragma once

#include "devices/cards/MifareLibrary.h"
#include "devices/cards/PcscSession.h"

namespace vadu::devices {

// A contactless reader reached through PC/SC. The card's serial is its UID (the first four
// bytes taken as a little-endian 32-bit number); keys are loaded into the reader's key slot 0
// and authenticate the sector's first block with key A. Each use, from opening the reader to
// closing it, has the time limit of PcscSession.
class PcscMifare : public MifareLibrary {
public:
    explicit PcscMifare(QString readerHint, std::chrono::milliseconds limit = kCardOperationLimit)
        : readerHint_(std::move(readerHint)), session_(limit) {}

    int32_t rf_init(int port, int baud) override;
    int16_t rf_card(int32_t handle, int mode, uint32_t* serial) override;
    int16_t rf_load_key_hex(int32_t handle, int mode, int sector, const QString& key) override;
    int16_t rf_authentication(int32_t handle, int mode, int sector) override;
    void rf_beep(int32_t handle, int duration) override;
    void rf_halt(int32_t handle) override;
    void rf_reset(int32_t handle, int duration) override;
    void rf_exit(int32_t handle) override;

private:
    int16_t exchange(const QByteArray& command, QByteArray* data = nullptr);

    QString readerHint_;
    PcscSession session_;
};

} // namespace vadu::devices
