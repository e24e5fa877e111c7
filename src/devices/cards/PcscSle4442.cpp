#include "devices/cards/PcscSle4442.h"

#include <bit>

namespace vadu::devices {

namespace {
constexpr int32_t kSle4442Handle = 1;
// An SLE4442 card's answer to reset. Readers report it inside an ATR of their own (such as
// 3B 04 A2 13 10 91), so it may stand anywhere in the ATR the reader gives.
const QByteArray kSle4442Atr = QByteArray::fromHex("A2131091");
// The answer to a presented security code is 90 and the card's error counter: one bit for
// each presentation left, 07 when the code was accepted.
constexpr uint16_t kCodeAccepted = 0x9007;
} // namespace

int32_t PcscSle4442::auto_init(int, int) {
    return session_.open(readerHint_) ? kSle4442Handle : 0;
}

int16_t PcscSle4442::get_status(int32_t, int32_t* state) {
    if (!session_.isOpen())
        return -1;
    *state = session_.cardPresent() ? 1 : 0;
    return 0;
}

int16_t PcscSle4442::chk_card(int32_t) {
    if (!session_.connectCard())
        return 0;
    uint16_t status = 0;
    // Tell the reader to treat the card as an SLE4432/4442 memory card. A card that does not
    // answer has been taken out again.
    if (!session_.transmit(QByteArray::fromHex("FFA4000001"
                                               "06"),
                           &status)) {
        session_.disconnectCard(false);
        return 0;
    }
    return session_.atr().contains(kSle4442Atr) ? 21 : 0;
}

int16_t PcscSle4442::csc_4442(int32_t, int length, const uint8_t* code) {
    QByteArray command = QByteArray::fromHex("FF200000");
    command.append(char(length));
    command.append(reinterpret_cast<const char*>(code), length);
    uint16_t status = 0;
    if (!session_.transmit(command, &status))
        return kIcNoAnswer;
    if (status == kCodeAccepted)
        return 0;
    if ((status & 0xff00) != 0x9000)
        return -3;
    const int left = std::popcount(unsigned(status & 0x07));
    return left == 0 ? kIcCardLocked : int16_t(left);
}

int16_t PcscSle4442::srd_4442(int32_t, int16_t offset, int16_t length, uint8_t* buffer) {
    QByteArray command = QByteArray::fromHex("FFB000");
    command.append(char(offset));
    command.append(char(length));
    uint16_t status = 0;
    const auto data = session_.transmit(command, &status);
    if (!data || status != 0x9000 || data->size() < length)
        return -1;
    std::copy_n(data->constData(), length, reinterpret_cast<char*>(buffer));
    return 0;
}

int16_t PcscSle4442::swr_4442(int32_t, int16_t offset, int16_t length, const uint8_t* buffer) {
    QByteArray command = QByteArray::fromHex("FFD000");
    command.append(char(offset));
    command.append(char(length));
    command.append(reinterpret_cast<const char*>(buffer), length);
    uint16_t status = 0;
    return session_.transmit(command, &status) && status == 0x9000 ? 0 : -1;
}

void PcscSle4442::dv_beep(int32_t, int) {}

int16_t PcscSle4442::ic_exit(int32_t) {
    if (!session_.isOpen())
        return -1;
    session_.close();
    return 0;
}

} // namespace vadu::devices
