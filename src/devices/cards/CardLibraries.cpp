/*
 * Keeps one backend per card kind in a function-local static DeviceSlot. Each slot gets a factory
 * lambda that reads cardReaderSettings() and builds the real backend only when its setting names
 * it: "keyboard" for the stripe, "pcsc" for SLE4442 and Mifare. Otherwise the lambda builds the
 * simulated backend configured from Devices.ini. The public getters and setters only forward to
 * get() and set() on the matching slot, so all callers share the same backend object.
 */
#include "devices/cards/CardLibraries.h"

#include "devices/DeviceSlot.h"
#include "devices/DevicesIni.h"
#include "devices/cards/CardReaderSettings.h"
#include "devices/cards/KeyboardStripe.h"
#include "devices/cards/PcscMifare.h"
#include "devices/cards/PcscSle4442.h"
#include "devices/cards/SimulatedMifare.h"
#include "devices/cards/SimulatedSle4442.h"
#include "devices/cards/SimulatedStripe.h"

namespace vadu::devices {

namespace {

DeviceSlot<StripeLibrary>& stripeSlot() {
    static DeviceSlot<StripeLibrary> slot([]() -> std::unique_ptr<StripeLibrary> {
        // The comparison is exact and lowercase; from() lowercases the ini value, so any other
        // text, including a misspelt name, falls through to the simulated stripe.
        if (cardReaderSettings().stripeBackend == QLatin1String("keyboard"))
            return std::make_unique<KeyboardStripe>();
        return SimulatedStripe::fromSettings(loadDevicesIni());
    });
    return slot;
}

DeviceSlot<Sle4442Library>& sle4442Slot() {
    static DeviceSlot<Sle4442Library> slot([]() -> std::unique_ptr<Sle4442Library> {
        const CardReaderSettings& s = cardReaderSettings();
        if (s.sle4442Backend == QLatin1String("pcsc"))
            return std::make_unique<PcscSle4442>(s.pcscReader);
        return SimulatedSle4442::fromSettings(loadDevicesIni());
    });
    return slot;
}

DeviceSlot<MifareLibrary>& mifareSlot() {
    static DeviceSlot<MifareLibrary> slot([]() -> std::unique_ptr<MifareLibrary> {
        const CardReaderSettings& s = cardReaderSettings();
        // pcscReader is the reader-name hint; PcscSession picks the first listed reader when it is
        // empty.
        if (s.mifareBackend == QLatin1String("pcsc"))
            return std::make_unique<PcscMifare>(s.pcscReader);
        return SimulatedMifare::fromSettings(loadDevicesIni());
    });
    return slot;
}

} // namespace

StripeLibrary& stripeLibrary() {
    return stripeSlot().get();
}
Sle4442Library& sle4442Library() {
    return sle4442Slot().get();
}
MifareLibrary& mifareLibrary() {
    return mifareSlot().get();
}

void setStripeLibrary(std::unique_ptr<StripeLibrary> library) {
    stripeSlot().set(std::move(library));
}
void setSle4442Library(std::unique_ptr<Sle4442Library> library) {
    sle4442Slot().set(std::move(library));
}
void setMifareLibrary(std::unique_ptr<MifareLibrary> library) {
    mifareSlot().set(std::move(library));
}

} // namespace vadu::devices
