/*
 * Reads the [CardReader] section into CardReaderSettings and caches one copy in a function-local
 * optional, filled from Devices.ini on the first cardReaderSettings() call.
 * setCardReaderSettings() overwrites the cache, and reloadCardReaderSettings() empties it so the
 * next call reads the file again.
 */
#include "devices/cards/CardReaderSettings.h"

#include "devices/DevicesIni.h"

#include <optional>

namespace vadu::devices {

namespace {

std::optional<CardReaderSettings>& current() {
    static std::optional<CardReaderSettings> settings;
    return settings;
}

} // namespace

CardReaderSettings CardReaderSettings::from(const db::IniFile& ini) {
    CardReaderSettings s;
    const QString section = QStringLiteral("CardReader");
    // An absent or empty key keeps the struct's default; for example, "Stripe=" with no value
    // leaves "simulated".
    auto read = [&](const char* key, const QString& fallback) {
        const QString v = ini.value(section, QString::fromLatin1(key));
        return v.isEmpty() ? fallback : v;
    };
    // Only the backend names are lowercased, so "PCSC" matches the lowercase comparisons in
    // CardLibraries; the reader hint and codes keep their case.
    s.stripeBackend = read("Stripe", s.stripeBackend).toLower();
    s.sle4442Backend = read("Sle4442", s.sle4442Backend).toLower();
    s.mifareBackend = read("Mifare", s.mifareBackend).toLower();
    s.pcscReader = read("PcscReader", s.pcscReader);
    s.sle4442SecurityCode = read("Sle4442SecurityCode", s.sle4442SecurityCode);
    s.mifareSectorKey = read("MifareSectorKey", s.mifareSectorKey);
    return s;
}

const CardReaderSettings& cardReaderSettings() {
    if (!current())
        current() = CardReaderSettings::from(loadDevicesIni());
    // The returned reference points into the cache, which reset() destroys, so it must not be kept
    // across reloadCardReaderSettings().
    return *current();
}

void setCardReaderSettings(const CardReaderSettings& settings) {
    current() = settings;
}

void reloadCardReaderSettings() {
    current().reset();
}

} // namespace vadu::devices
