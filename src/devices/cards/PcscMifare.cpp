/*
 * Implements the Mifare interface over one PcscSession. rf_init opens the session, and rf_card
 * connects to the card and reads its UID. Key loading and authentication send commands through
 * exchange, which maps the session's answer to the interface's 16-bit codes. Handle, port, baud
 * and mode arguments are ignored, since the object holds a single session.
 */
#include "devices/cards/PcscMifare.h"

namespace vadu::devices {

namespace {
constexpr int32_t kMifareHandle = 1;
constexpr uint16_t kOk = 0x9000;
} // namespace

int32_t PcscMifare::rf_init(int, int) {
    return session_.open(readerHint_) ? kMifareHandle : 0;
}

// A missing answer (deadline or transport failure) gives kRfNoAnswer, and a status word other than
// 0x9000 gives 1. Only a successful exchange copies the response data out.
int16_t PcscMifare::exchange(const QByteArray& command, QByteArray* data) {
    uint16_t status = 0;
    const auto response = session_.transmit(command, &status);
    if (!response)
        return kRfNoAnswer;
    if (status != kOk)
        return 1;
    if (data)
        *data = *response;
    return 0;
}

int16_t PcscMifare::rf_card(int32_t, int, uint32_t* serial) {
    if (!session_.connectCard())
        return 1;
    QByteArray uid;
    if (const int16_t result = exchange(QByteArray::fromHex("FFCA000000"), &uid); result != 0)
        return result;
    // Example: UID bytes 04 A1 B2 C3 give the serial 0xC3B2A104.
    if (uid.size() < 4)
        return 1;
    *serial = uint32_t(uchar(uid[0])) | (uint32_t(uchar(uid[1])) << 8) |
              (uint32_t(uchar(uid[2])) << 16) | (uint32_t(uchar(uid[3])) << 24);
    return 0;
}

int16_t PcscMifare::rf_load_key_hex(int32_t, int, int, const QString& key) {
    const QByteArray bytes = QByteArray::fromHex(key.toLatin1());
    // Both the text length and the decoded size are checked, because fromHex skips invalid
    // characters and would otherwise yield a shorter key.
    if (key.size() != 12 || bytes.size() != 6)
        return 1;
    return exchange(QByteArray::fromHex("FF82000006") + bytes);
}

int16_t PcscMifare::rf_authentication(int32_t, int, int sector) {
    QByteArray command = QByteArray::fromHex("FF860000050100");
    command.append(char(sector * 4)); // the sector's first block
    command.append(char(0x60));       // key A
    command.append(char(0));          // key slot 0
    return exchange(command);
}

// Nothing is sent; the call is accepted and does nothing.
void PcscMifare::rf_beep(int32_t, int) {}

void PcscMifare::rf_halt(int32_t) {
    session_.disconnectCard(false);
}

void PcscMifare::rf_reset(int32_t, int) {
    session_.disconnectCard(true);
}

void PcscMifare::rf_exit(int32_t) {
    session_.close();
}

} // namespace vadu::devices
