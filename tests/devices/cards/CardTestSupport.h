#pragma once

#include "devices/cards/SimulatedSle4442.h"
#include "devices/cards/Sle4442Areas.h"
#include "framework/MessageBox.h"

#include <QStringList>

#include <memory>

// "title|text" of every box shown, for compact comparisons.
inline QStringList shownBoxes(const vadu::ScriptedMessages& msgs) {
    QStringList list;
    for (const auto& m : msgs.shown())
        list << m.title + QLatin1Char('|') + m.text;
    return list;
}

// Installs a fresh backend through `install` (setSle4442Library and the like) and gives it
// back for the test to drive.
template <class Backend, class Install> Backend* installFresh(Install install) {
    auto backend = std::make_unique<Backend>();
    Backend* raw = backend.get();
    install(std::move(backend));
    return raw;
}

// A simulated SLE4442 card holding `cardCode` in its "CardCode" area.
inline vadu::devices::SimulatedIcCard sle4442Card(const QString& cardCode = QString()) {
    using namespace vadu::devices;
    SimulatedIcCard card;
    const Sle4442Area area = sle4442Area(QStringLiteral("CardCode"));
    card.memory.replace(area.offset, area.length, encodeSle4442Text(cardCode, area.length));
    return card;
}

// The text in the "CardCode" area of a simulated card.
inline QString cardCodeOn(const vadu::devices::SimulatedIcCard& card) {
    using namespace vadu::devices;
    const Sle4442Area area = sle4442Area(QStringLiteral("CardCode"));
    return decodeSle4442Text(card.memory.mid(area.offset, area.length));
}
