#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Cards on the readers of a workstation, for tests that run the card-reader routines the same
// way against different backends: the simulated readers, or PC/SC readers of a running pcscd
// with the virtual reader driver vpcd and virtual cards (see virtual_cards.py).
class CardRig {
public:
    virtual ~CardRig() = default;

    // Whether the readers are PC/SC readers of a daemon.
    virtual bool pcsc() const = 0;
    // Takes out every card and gives the routines fresh readers.
    virtual void reset() = 0;
    // Lets the routines build their readers from the settings in force (Devices.ini).
    virtual void settingsChanged() = 0;

    // An SLE4442 card holding `cardCode` in its "CardCode" area, with the security code FFFFFF
    // and `attemptsLeft` presentations left (0: locked).
    virtual void insertSle4442(int reader, const QString& cardCode, int attemptsLeft = 3) = 0;
    // A card of another kind on the contact reader.
    virtual void insertOtherCard(int reader) = 0;
    // A Mifare card with that UID and sector key.
    virtual void placeMifare(int reader, const QByteArray& uid, const QString& sectorKey) = 0;
    virtual void remove(int reader) = 0;
    // Takes the card out as a command reaches it: the simulated reader's `call`, or the
    // `command`-th next command sent to a virtual card. That command gets no answer.
    virtual void pullAt(int reader, const QString& call, int command) = 0;
    // The card stops answering until it is taken out (PC/SC only).
    virtual void hang(int reader) = 0;

    // The SLE4442 card's "CardCode" area as text, and the presentations it has left.
    virtual QString cardCodeOn(int reader) = 0;
    virtual int attemptsLeft(int reader) = 0;
};

// The simulated readers.
std::unique_ptr<CardRig> makeSimulatedCardRig();
// The PC/SC readers of the pcscd listening on `socket`, with vpcd's readers on TCP ports
// `port` and `port` + 1; none, with the reason in `error`, when they cannot be used.
std::unique_ptr<CardRig> makeVirtualCardRig(const QString& socket, int port, QString* error);
