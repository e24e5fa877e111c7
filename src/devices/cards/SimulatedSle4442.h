#pragma once

#include "devices/cards/SimulatedCallLog.h"
#include "devices/cards/Sle4442Library.h"

#include "db/IniFile.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace vadu::devices {

// A memory card as the simulated contact reader holds it: 256 bytes of main memory, the chip
// code, the security code and its error counter (three wrong presentations lock the card).
struct SimulatedIcCard {
    int chipCode = 21;
    QByteArray memory = QByteArray(256, '\0');
    QByteArray securityCode = QByteArray::fromHex("FFFFFF");
    int attemptsLeft = 3;
    bool unlocked = false; // the security code was accepted since the card was inserted
};

// A contact IC card reader without hardware, answering as a PC/SC reader with such a card does:
// a refused code tells the attempts left, a locked card refuses every code, and a card that
// has not accepted the code ignores writes. Tests insert cards and script failures;
// Devices.ini [Simulator] Sle4442CardCode= (and Sle4442Chip=, Sle4442SecurityCode=) inserts a
// card for trying the program.
class SimulatedSle4442 : public Sle4442Library {
public:
    static std::unique_ptr<SimulatedSle4442> fromSettings(const db::IniFile& ini);

    void insertCard(const SimulatedIcCard& card) { card_ = card; }
    void removeCard() { card_.reset(); }
    std::optional<SimulatedIcCard>& card() { return card_; }
    void setInitFails(bool fails) { initFails_ = fails; }
    void setThrowing(const QString& call) { log_.setThrowing(call); }
    // The card is taken out as that call starts, so the call gets no answer from it.
    void setPullingCard(const QString& call) { log_.setPullingCard(call); }
    bool isOpen() const { return open_; }
    const QStringList& calls() const { return log_.calls(); }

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
    bool ready(int32_t handle) const { return open_ && handle == kHandle; }
    void enter(const char* call) {
        if (log_.enter(call))
            card_.reset();
    }

    static constexpr int32_t kHandle = 7;
    std::optional<SimulatedIcCard> card_;
    bool initFails_ = false;
    bool open_ = false;
    SimulatedCallLog log_;
};

} // namespace vadu::devices
