/*
 * Implements the SLE4442 library calls over an in-memory card. Each call first goes through the
 * call log, which may throw or take the card out, and then checks the open flag, the handle 7 and
 * the card. Presenting the code sets the card's unlocked flag, which decides whether writes change
 * memory, and ic_exit clears it.
 */
#include "devices/cards/SimulatedSle4442.h"

#include "devices/DevicesIni.h"
#include "devices/cards/Sle4442Areas.h"

#include <algorithm>

namespace vadu::devices {

std::unique_ptr<SimulatedSle4442> SimulatedSle4442::fromSettings(const db::IniFile& ini) {
    auto reader = std::make_unique<SimulatedSle4442>();
    const QString section = QStringLiteral("Simulator");
    // A card lies on the reader when either key is given (an empty code: a blank card).
    if (!ini.contains(section, QStringLiteral("Sle4442CardCode")) &&
        !ini.contains(section, QStringLiteral("Sle4442Chip")))
        return reader;
    const QString cardCode = ini.value(section, QStringLiteral("Sle4442CardCode"));
    SimulatedIcCard card;
    // Sle4442Chip defaults to 21, the only chip code whose security code can be accepted.
    card.chipCode = ini.value(section, QStringLiteral("Sle4442Chip"), QStringLiteral("21")).toInt();
    const QString code = ini.value(section, QStringLiteral("Sle4442SecurityCode"));
    if (!code.isEmpty())
        card.securityCode = QByteArray::fromHex(code.toLatin1());
    const Sle4442Area area = sle4442Area(QStringLiteral("CardCode"));
    // The card code is encoded into the CardCode area of otherwise zeroed memory.
    card.memory.replace(area.offset, area.length, encodeSle4442Text(cardCode, area.length));
    reader->insertCard(card);
    return reader;
}

int32_t SimulatedSle4442::auto_init(int, int) {
    enter("auto_init");
    open_ = !initFails_;
    return open_ ? kHandle : -1;
}

int16_t SimulatedSle4442::get_status(int32_t handle, int32_t* state) {
    enter("get_status");
    if (!ready(handle))
        return -1;
    *state = card_ ? 1 : 0;
    return 0;
}

int16_t SimulatedSle4442::chk_card(int32_t handle) {
    enter("chk_card");
    if (!ready(handle) || !card_)
        return 0;
    // The card's chip code as it is; 0 when the reader is not ready or holds no card.
    return int16_t(card_->chipCode);
}

int16_t SimulatedSle4442::csc_4442(int32_t handle, int length, const uint8_t* code) {
    enter("csc_4442");
    if (!ready(handle) || !card_)
        return kIcNoAnswer;
    const QByteArray presented(reinterpret_cast<const char*>(code), length);
    // Example from 3 attempts: wrong codes answer 2, then 1, then kIcCardLocked. After that even
    // the right code leaves it at 0 and locked. A right code before then restores the count to 3.
    if (card_->attemptsLeft == 0 || card_->chipCode != 21 || presented != card_->securityCode) {
        card_->attemptsLeft = std::max(card_->attemptsLeft - 1, 0);
        card_->unlocked = false;
        return card_->attemptsLeft == 0 ? kIcCardLocked : int16_t(card_->attemptsLeft);
    }
    card_->attemptsLeft = 3;
    card_->unlocked = true;
    return 0;
}

int16_t SimulatedSle4442::srd_4442(int32_t handle, int16_t offset, int16_t length,
                                   uint8_t* buffer) {
    enter("srd_4442");
    // Example: with 256 bytes of memory, offset 250 and length 10 fail with -1.
    if (!ready(handle) || !card_ || offset < 0 || offset + length > card_->memory.size())
        return -1;
    std::copy_n(card_->memory.constData() + offset, length, reinterpret_cast<char*>(buffer));
    return 0;
}

int16_t SimulatedSle4442::swr_4442(int32_t handle, int16_t offset, int16_t length,
                                   const uint8_t* buffer) {
    enter("swr_4442");
    if (!ready(handle) || !card_ || offset < 0 || offset + length > card_->memory.size())
        return -1;
    // Without the accepted code the card ignores the write, and the reader does not tell.
    if (card_->unlocked)
        card_->memory.replace(offset, length, reinterpret_cast<const char*>(buffer), length);
    return 0;
}

void SimulatedSle4442::dv_beep(int32_t, int) {
    enter("dv_beep");
}

int16_t SimulatedSle4442::ic_exit(int32_t handle) {
    enter("ic_exit");
    if (!ready(handle))
        return -1;
    open_ = false;
    // The next session must present the code again before its writes take effect.
    if (card_)
        card_->unlocked = false;
    return 0;
}

} // namespace vadu::devices
