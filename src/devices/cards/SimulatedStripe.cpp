/*
 * Implements the stripe library calls over a text held in memory, answering 1 for success and 0
 * for failure, the values its callers test for. Each call first passes through the call log.
 */
#include "devices/cards/SimulatedStripe.h"

#include "devices/DevicesIni.h"

namespace vadu::devices {

std::unique_ptr<SimulatedStripe> SimulatedStripe::fromSettings(const db::IniFile& ini) {
    auto stripe = std::make_unique<SimulatedStripe>();
    // An empty text: a blank card lies on the reader.
    const QString section = QStringLiteral("Simulator");
    if (ini.contains(section, QStringLiteral("StripeText")))
        stripe->putCard(ini.value(section, QStringLiteral("StripeText")));
    return stripe;
}

int SimulatedStripe::Init_com(const QString&) {
    enter("Init_com");
    open_ = !openFails_;
    return open_ ? 1 : 0;
}

int SimulatedStripe::Wcard(const QString& text, int) {
    enter("Wcard");
    if (!open_ || !card_)
        return 0;
    // A write replaces the whole text.
    card_ = text;
    return 1;
}

int SimulatedStripe::Rcard(CardTextBuffer& buffer, int) {
    enter("Rcard");
    if (!open_ || !card_)
        return 0;
    // At most one unit fewer than the buffer holds is copied, so its last unit is never written.
    const int units = std::min<int>(card_->size(), int(buffer.size()) - 1);
    for (int i = 0; i < units; ++i)
        buffer[i] = card_->at(i).unicode();
    return 1;
}

void SimulatedStripe::close_com() {
    enter("close_com");
    open_ = false;
}

} // namespace vadu::devices
