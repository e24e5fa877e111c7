/*
 * Drives the readers of a running pcscd, with virtual cards served by a Python program over its
 * standard input and output. start() connects to the daemon's socket, takes the readers whose
 * names begin "Virtual PCD" (it needs at least two) and launches the program with the port. Card
 * changes are sent as one-line commands that must be answered "ok …". After an insert or removal,
 * waitFor() blocks until pcscd reports the change, so the routines under test see it. Any other
 * answer, or a timeout, ends the whole run through qFatal.
 */
#include "CardRig.h"

#include "devices/cards/CardLibraries.h"
#include "devices/cards/Sle4442Areas.h"

#include <winscard.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <bit>

using namespace vadu::devices;

namespace {

// The readers of vpcd in a running pcscd, with cards from virtual_cards.py, which this rig
// runs and drives through its standard input and output.
class VirtualCardRig : public CardRig {
public:
    // The program gets a quit line and 5 s to exit before it is killed.
    ~VirtualCardRig() override {
        if (cards_.state() == QProcess::Running) {
            cards_.write("quit\n");
            if (!cards_.waitForFinished(5000))
                cards_.kill();
        }
        if (context_ != 0)
            SCardReleaseContext(context_);
    }

    bool start(const QString& socket, int port, QString* error) {
        // Must be in the environment before the context is established, so the client reaches this
        // daemon.
        qputenv("PCSCLITE_CSOCK_NAME", socket.toLocal8Bit());
        if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context_) !=
            SCARD_S_SUCCESS) {
            *error = QStringLiteral("no pcscd answers on ") + socket;
            return false;
        }
        // The list holds NUL-terminated names. If it outgrows 1024 bytes the call fails, no reader
        // is found and start() reports the error.
        char names[1024];
        DWORD size = sizeof names;
        if (SCardListReaders(context_, nullptr, names, &size) == SCARD_S_SUCCESS)
            for (const QByteArray& name : QByteArray(names, int(size)).split('\0'))
                if (name.startsWith("Virtual PCD"))
                    readers_.append(name);
        if (readers_.size() < 2) {
            *error = QStringLiteral("pcscd does not offer the two readers of vpcd");
            return false;
        }
        const QString python = qEnvironmentVariable("VADU_TEST_PYTHON", "/usr/bin/python3");
        cards_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The port is passed on so the program serves the readers on that port and the next.
        cards_.start(python, {QStringLiteral(VADU_VIRTUAL_CARDS), QString::number(port)});
        if (!cards_.waitForStarted(5000)) {
            *error = QStringLiteral("cannot run ") + python;
            return false;
        }
        return true;
    }

    bool pcsc() const override { return true; }

    void reset() override {
        for (int reader = 0; reader < readers_.size(); ++reader)
            remove(reader);
        settingsChanged();
    }
    void settingsChanged() override {
        // Clearing the libraries lets the routines build new ones from the current Devices.ini.
        setSle4442Library(nullptr);
        setMifareLibrary(nullptr);
    }

    void insertSle4442(int reader, const QString& cardCode, int attemptsLeft) override {
        // A 256-byte memory image with the card code written into the CardCode area.
        QByteArray memory(256, '\0');
        const Sle4442Area area = sle4442Area(QStringLiteral("CardCode"));
        memory.replace(area.offset, area.length, encodeSle4442Text(cardCode, area.length));
        // One bit per attempt: 3 attempts give counter 7, 2 give 3 and 0 give 0 (locked), sent as
        // hex.
        const int counter = (1 << attemptsLeft) - 1;
        command(QStringLiteral("sle4442 %1 FFFFFF %2 %3")
                    .arg(reader)
                    .arg(counter, 0, 16)
                    .arg(QString::fromLatin1(memory.toHex())));
        waitFor(reader, true);
    }
    void insertOtherCard(int reader) override {
        // On the virtual readers, another card is a Mifare card.
        placeMifare(reader, QByteArray::fromHex("01020304"), QStringLiteral("ffffffffffff"));
    }
    void placeMifare(int reader, const QByteArray& uid, const QString& sectorKey) override {
        command(QStringLiteral("mifare %1 %2 %3")
                    .arg(reader)
                    .arg(QString::fromLatin1(uid.toHex()), sectorKey));
        waitFor(reader, true);
    }
    void remove(int reader) override {
        command(QStringLiteral("remove %1").arg(reader));
        waitFor(reader, false);
    }
    void pullAt(int reader, const QString&, int n) override {
        // No wait: the card stays until the n-th next command reaches it.
        command(QStringLiteral("pull %1 %2").arg(reader).arg(n));
    }
    // At most 10 seconds, so that a routine without a time limit fails instead of blocking.
    void hang(int reader) override { command(QStringLiteral("hang %1 10").arg(reader)); }

    QString cardCodeOn(int reader) override {
        // Word 0 is the memory; offset 48 and length 16 are the CardCode area.
        return decodeSle4442Text(state(reader).value(0).mid(48, 16));
    }
    int attemptsLeft(int reader) override {
        // Word 1 is the counter; counting the set bits of its low three gives the attempts, so 07
        // gives 3 and 03 gives 2.
        return std::popcount(state(reader).value(1).toHex().toUInt(nullptr, 16) & 7u);
    }

private:
    // Sends one command to the card program: the words of its "ok" answer after "ok".
    QList<QByteArray> command(const QString& line) {
        cards_.write(line.toLatin1() + '\n');
        const QDeadlineTimer deadline(5000);
        // Waits up to 5 s in total for a whole line, since one ready-read can bring only part of
        // it.
        while (!cards_.canReadLine() && !deadline.hasExpired())
            cards_.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray answer = cards_.readLine().trimmed();
        if (!answer.startsWith("ok"))
            qFatal("virtual card: %s -> %s", qPrintable(line), answer.constData());
        return answer.split(' ').mid(1);
    }
    // The SLE4442 card's memory and error counter, as bytes.
    QList<QByteArray> state(int reader) {
        QList<QByteArray> words = command(QStringLiteral("state %1").arg(reader));
        for (QByteArray& word : words)
            word = QByteArray::fromHex(word.size() % 2 ? "0" + word : word);
        return words;
    }
    // Waits until pcscd sees a card in the reader, or sees none.
    void waitFor(int reader, bool present) {
        SCARD_READERSTATE state{};
        state.szReader = readers_.at(reader).constData();
        // UNAWARE makes the first call return the reader's current state at once.
        state.dwCurrentState = SCARD_STATE_UNAWARE;
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            // A timeout or error leaves the loop and ends in qFatal.
            if (SCardGetStatusChange(context_, DWORD(deadline.remainingTime()), &state, 1) !=
                SCARD_S_SUCCESS)
                break;
            // A present card that pcscd marks mute does not count yet.
            if (bool(state.dwEventState & SCARD_STATE_PRESENT) == present &&
                !(state.dwEventState & SCARD_STATE_MUTE))
                return;
            // The seen state is fed back with CHANGED cleared, so the next call waits for a real
            // change.
            state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
        }
        qFatal("pcscd did not see the card %s reader %d", present ? "in" : "leave", reader);
    }

    SCARDCONTEXT context_ = 0;
    QList<QByteArray> readers_;
    QProcess cards_;
};

} // namespace

std::unique_ptr<CardRig> makeVirtualCardRig(const QString& socket, int port, QString* error) {
    auto rig = std::make_unique<VirtualCardRig>();
    if (!rig->start(socket, port, error))
        return nullptr;
    return rig;
}
