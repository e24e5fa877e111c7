#include "CardRig.h"

#include "devices/cards/CardLibraries.h"
#include "devices/cards/SimulatedMifare.h"
#include "devices/cards/SimulatedSle4442.h"
#include "devices/cards/Sle4442Areas.h"

using namespace vadu::devices;

namespace {

// One reader of each kind; the reader number is not looked at.
class SimulatedCardRig : public CardRig {
public:
    bool pcsc() const override { return false; }

    void reset() override {
        auto ic = std::make_unique<SimulatedSle4442>();
        ic_ = ic.get();
        setSle4442Library(std::move(ic));
        auto rf = std::make_unique<SimulatedMifare>();
        rf_ = rf.get();
        setMifareLibrary(std::move(rf));
    }
    void settingsChanged() override {}

    void insertSle4442(int, const QString& cardCode, int attemptsLeft) override {
        SimulatedIcCard card;
        const Sle4442Area area = sle4442Area(QStringLiteral("CardCode"));
        card.memory.replace(area.offset, area.length, encodeSle4442Text(cardCode, area.length));
        card.attemptsLeft = attemptsLeft;
        ic_->insertCard(card);
    }
    void insertOtherCard(int) override {
        SimulatedIcCard card;
        card.chipCode = 0;
        ic_->insertCard(card);
    }
    void placeMifare(int, const QByteArray& uid, const QString& sectorKey) override {
        SimulatedMifareCard card;
        for (int i = 3; i >= 0; --i)
            card.serial = (card.serial << 8) | uchar(uid.at(i));
        card.sectorKey = sectorKey;
        rf_->placeCard(card);
    }
    void remove(int) override {
        ic_->removeCard();
        rf_->removeCard();
    }
    void pullAt(int, const QString& call, int) override {
        ic_->setPullingCard(call);
        rf_->setPullingCard(call);
    }
    void hang(int) override {}

    QString cardCodeOn(int) override {
        return ic_->card() ? decodeSle4442Text(ic_->card()->memory.mid(48, 16)) : QString();
    }
    int attemptsLeft(int) override { return ic_->card() ? ic_->card()->attemptsLeft : -1; }

private:
    SimulatedSle4442* ic_ = nullptr;
    SimulatedMifare* rf_ = nullptr;
};

} // namespace

std::unique_ptr<CardRig> makeSimulatedCardRig() {
    return std::make_unique<SimulatedCardRig>();
}
