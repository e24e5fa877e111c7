#pragma once

#include "devices/cards/MifareLibrary.h"
#include "devices/cards/SimulatedCallLog.h"

#include "db/IniFile.h"

#include <QStringList>

#include <optional>

namespace vadu::devices {

// A Mifare card as the simulated contactless reader sees it: its serial and its sector key.
struct SimulatedMifareCard {
    uint32_t serial = 0;
    QString sectorKey = QStringLiteral("5b2e9c4a7d13");
};

// A contactless reader without hardware, answering as a PC/SC reader does: the key is loaded
// and checked through the selected card, so a card taken away answers no step. Tests place
// cards and script failures;
// Devices.ini [Simulator] MifareSerial= (decimal, or hexadecimal after 0x) places a card for
// trying the program.
class SimulatedMifare : public MifareLibrary {
public:
    static std::unique_ptr<SimulatedMifare> fromSettings(const db::IniFile& ini);

    void placeCard(const SimulatedMifareCard& card) { card_ = card; }
    void removeCard() { card_.reset(); }
    void setInitFails(bool fails) { initFails_ = fails; }
    void setThrowing(const QString& call) { log_.setThrowing(call); }
    // The card is taken away as that call starts, so the call gets no answer from it.
    void setPullingCard(const QString& call) { log_.setPullingCard(call); }
    bool isOpen() const { return open_; }
    const QStringList& calls() const { return log_.calls(); }

    int32_t rf_init(int port, int baud) override;
    int16_t rf_card(int32_t handle, int mode, uint32_t* serial) override;
    int16_t rf_load_key_hex(int32_t handle, int mode, int sector, const QString& key) override;
    int16_t rf_authentication(int32_t handle, int mode, int sector) override;
    void rf_beep(int32_t handle, int duration) override;
    void rf_halt(int32_t handle) override;
    void rf_reset(int32_t handle, int duration) override;
    void rf_exit(int32_t handle) override;

private:
    bool ready(int32_t handle) const { return open_ && handle == kHandle; }
    void enter(const char* call) {
        if (log_.enter(call))
            card_.reset();
    }

    static constexpr int32_t kHandle = 9;
    std::optional<SimulatedMifareCard> card_;
    QString loadedKey_;
    bool selected_ = false;
    bool initFails_ = false;
    bool open_ = false;
    SimulatedCallLog log_;
};

} // namespace vadu::devices
