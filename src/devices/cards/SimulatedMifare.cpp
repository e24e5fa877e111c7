/*
 * Implements the Mifare library calls over an in-memory card. Each call first passes through the
 * call log, which may throw or take the card away, and then checks the open flag, the handle 9 and
 * the card. rf_card sets the selection that key loading and authentication require, and rf_halt
 * clears it.
 */
#include "devices/cards/SimulatedMifare.h"

#include "devices/DevicesIni.h"

namespace vadu::devices {

std::unique_ptr<SimulatedMifare> SimulatedMifare::fromSettings(const db::IniFile& ini) {
    auto reader = std::make_unique<SimulatedMifare>();
    const QString section = QStringLiteral("Simulator");
    const QString serial = ini.value(section, QStringLiteral("MifareSerial"));
    if (serial.isEmpty())
        return reader;
    bool ok = false;
    // Example: "0x1A" and "26" both give 26; text that does not parse leaves the reader empty.
    const uint32_t value = serial.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                               ? serial.mid(2).toUInt(&ok, 16)
                               : serial.toUInt(&ok);
    if (!ok)
        return reader;
    SimulatedMifareCard card;
    card.serial = value;
    const QString key = ini.value(section, QStringLiteral("MifareSectorKey"));
    if (!key.isEmpty())
        card.sectorKey = key;
    reader->placeCard(card);
    return reader;
}

int32_t SimulatedMifare::rf_init(int, int) {
    enter("rf_init");
    open_ = !initFails_;
    return open_ ? kHandle : -1;
}

int16_t SimulatedMifare::rf_card(int32_t handle, int, uint32_t* serial) {
    enter("rf_card");
    selected_ = ready(handle) && card_.has_value();
    if (!selected_)
        return 1;
    *serial = card_->serial;
    return 0;
}

int16_t SimulatedMifare::rf_load_key_hex(int32_t handle, int, int, const QString& key) {
    enter("rf_load_key_hex");
    // Valid only as 12 characters decoding to 6 bytes; a missing reader, selection or card is
    // still reported first as no answer.
    const bool valid = key.size() == 12 && !QByteArray::fromHex(key.toLatin1()).isEmpty() &&
                       QByteArray::fromHex(key.toLatin1()).size() == 6;
    if (!ready(handle) || !selected_ || !card_)
        return kRfNoAnswer;
    if (!valid)
        return 1;
    loadedKey_ = key;
    return 0;
}

int16_t SimulatedMifare::rf_authentication(int32_t handle, int, int) {
    enter("rf_authentication");
    if (!ready(handle) || !selected_ || !card_)
        return kRfNoAnswer;
    // Compared case-insensitively with the key last loaded; halting does not clear that key.
    if (loadedKey_.compare(card_->sectorKey, Qt::CaseInsensitive) != 0)
        return 1;
    return 0;
}

void SimulatedMifare::rf_beep(int32_t, int) {
    enter("rf_beep");
}

void SimulatedMifare::rf_halt(int32_t) {
    enter("rf_halt");
    selected_ = false;
}

void SimulatedMifare::rf_reset(int32_t, int) {
    enter("rf_reset");
}

void SimulatedMifare::rf_exit(int32_t) {
    enter("rf_exit");
    open_ = false;
}

} // namespace vadu::devices
