#pragma once

#include "db/IniFile.h"

#include <QString>

namespace vadu::devices {

// Card-reader settings of the workstation (Devices.ini, section [CardReader]).
struct CardReaderSettings {
    // Backends: "simulated" (default), "keyboard" for the stripe (a keyboard-wedge reader
    // types the stripe's text), "pcsc" for the contact and contactless readers.
    QString stripeBackend = QStringLiteral("simulated");
    QString sle4442Backend = QStringLiteral("simulated");
    QString mifareBackend = QStringLiteral("simulated");
    // Part of the PC/SC reader name to use; empty: the first reader.
    QString pcscReader;
    // The programmable security code of the club's SLE4442 cards (6 hexadecimal digits; the
    // chip's factory code by default). Presented only to write.
    QString sle4442SecurityCode = QStringLiteral("FFFFFF");
    // The Mifare sector key (12 hexadecimal digits).
    QString mifareSectorKey = QStringLiteral("5b2e9c4a7d13");

    static CardReaderSettings from(const db::IniFile& ini);
};

// The settings in force: read from Devices.ini on first use; tests may replace them.
const CardReaderSettings& cardReaderSettings();
void setCardReaderSettings(const CardReaderSettings& settings);
// Forgets the settings so that the next use reads Devices.ini again.
void reloadCardReaderSettings();

} // namespace vadu::devices
