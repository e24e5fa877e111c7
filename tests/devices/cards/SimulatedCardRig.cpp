/*
 * Runs the card rig on the in-process simulated SLE4442 and Mifare libraries. reset() installs
 * fresh ones and keeps raw pointers to steer them, and every other call forwards to them without
 * regard to the reader number.
 */
#include "CardRig.h"
#include "CardTestSupport.h"

#include "devices/cards/CardLibraries.h"
#include "devices/cards/SimulatedMifare.h"
#include "devices/cards/SimulatedSle4442.h"

using namespace vadu::devices;

namespace {

// One reader of each kind; the reader number is not looked at.
class SimulatedCardRig : public CardRig {
public:
    bool pcsc() const override { return false; }

    void reset() override {
        // The library setters take ownership; these pointers are valid only until the next
        // reset().
        ic_ = installFresh<SimulatedSle4442>(setSle4442Library);
        rf_ = installFresh<SimulatedMifare>(setMifareLibrary);
    }
    void settingsChanged() override {}

    void insertSle4442(int, const QString& cardCode, int attemptsLeft) override {
        SimulatedIcCard card = sle4442Card(cardCode);
        card.attemptsLeft = attemptsLeft;
        ic_->insertCard(card);
    }
    void insertOtherCard(int) override {
        SimulatedIcCard card;
        // Chip code 0 is one that icChipTypeText() maps to its unknown-type text, so the card is
        // not taken for an SLE4442.
        card.chipCode = 0;
        ic_->insertCard(card);
    }
    void placeMifare(int, const QByteArray& uid, const QString& sectorKey) override {
        SimulatedMifareCard card;
        // UID bytes are read little-endian: 04A1B2C3 gives serial 0xC3B2A104, printed as
        // -1011703548.
        for (int i = 3; i >= 0; --i)
            card.serial = (card.serial << 8) | uchar(uid.at(i));
        card.sectorKey = sectorKey;
        rf_->placeCard(card);
    }
    void remove(int) override {
        ic_->removeCard();
        rf_->removeCard();
    }
    // Both libraries get the call name, since either flow may be running; the command count is not
    // used.
    void pullAt(int, const QString& call, int) override {
        ic_->setPullingCard(call);
        rf_->setPullingCard(call);
    }
    void hang(int) override {}

    // Gives an empty string with no card inserted, and -1 from attemptsLeft.
    QString cardCodeOn(int) override { return ic_->card() ? ::cardCodeOn(*ic_->card()) : QString(); }
    int attemptsLeft(int) override { return ic_->card() ? ic_->card()->attemptsLeft : -1; }

private:
    SimulatedSle4442* ic_ = nullptr;
    SimulatedMifare* rf_ = nullptr;
};

} // namespace

std::unique_ptr<CardRig> makeSimulatedCardRig() {
    return std::make_unique<SimulatedCardRig>();
}
