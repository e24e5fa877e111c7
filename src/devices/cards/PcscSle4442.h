#pragma once

#include "devices/cards/PcscSession.h"
#include "devices/cards/Sle4442Library.h"

namespace vadu::devices {

// A contact reader for memory cards reached through PC/SC, using the storage-card commands of
// readers that handle SLE4442 cards (select card type, read and write main memory, present
// the security code). An SLE4442 card is recognised by its answer to reset. Each use, from
// opening the reader to closing it, has the time limit of PcscSession.
class PcscSle4442 : public Sle4442Library {
public:
    explicit PcscSle4442(QString readerHint, std::chrono::milliseconds limit = kCardOperationLimit)
        : readerHint_(std::move(readerHint)), session_(limit) {}

    int32_t auto_init(int port, int baud) override;
    int16_t get_status(int32_t handle, int32_t* state) override;
    int16_t chk_card(int32_t handle) override;
    int16_t csc_4442(int32_t handle, int length, const uint8_t* code) override;
    int16_t srd_4442(int32_t handle, int16_t offset, int16_t length, uint8_t* buffer) override;
    int16_t swr_4442(int32_t handle, int16_t offset, int16_t length,
                     const uint8_t* buffer) override;
    void dv_beep(int32_t handle, int duration) override;
    int16_t ic_exit(int32_t handle) override;

private:
    QString readerHint_;
    PcscSession session_;
};

} // namespace vadu::devices
