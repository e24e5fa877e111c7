#pragma once

#include "devices/cards/SimulatedCallLog.h"
#include "devices/cards/StripeLibrary.h"

#include "db/IniFile.h"

#include <QStringList>

#include <optional>

namespace vadu::devices {

// A magnetic-stripe reader without hardware: a card (its text) lies on the reader or not.
// Tests put cards on it and script failures; Devices.ini [Simulator] StripeText= puts a card
// on it for trying the program.
class SimulatedStripe : public StripeLibrary {
public:
    static std::unique_ptr<SimulatedStripe> fromSettings(const db::IniFile& ini);

    void putCard(const QString& text) { card_ = text; }
    void removeCard() { card_.reset(); }
    const std::optional<QString>& card() const { return card_; }
    void setOpenFails(bool fails) { openFails_ = fails; }
    // The named call ("Rcard", "Wcard", ...) throws DeviceError.
    void setThrowing(const QString& call) { log_.setThrowing(call); }
    bool isOpen() const { return open_; }
    // Every call made, by name, in order.
    const QStringList& calls() const { return log_.calls(); }

    int Init_com(const QString& settings) override;
    int Wcard(const QString& text, int mode) override;
    int Rcard(CardTextBuffer& buffer, int mode) override;
    void close_com() override;

private:
    void enter(const char* call) { log_.enter(call); }

    std::optional<QString> card_;
    bool openFails_ = false;
    bool open_ = false;
    SimulatedCallLog log_;
};

} // namespace vadu::devices
