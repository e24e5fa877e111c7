/*
 * Wraps a PC/SC context, its chosen reader and at most one connected card, running each WinSCard
 * call through callBefore against one deadline set by open(). The whole session, from open to
 * close, therefore shares one time limit. Once a call misses the deadline, gaveUp_ makes later
 * limited calls fail at once without touching the reader, until the next open(). Where a call
 * acquires a context or card, the lambda passed as the dropped handler releases it. Calls go
 * open(), then connectCard(), then transmit(); close() tears everything down and also runs from
 * the destructor.
 */
#include "devices/cards/PcscSession.h"

#include "devices/cards/TimeLimitedCall.h"

#include <winscard.h>

#include <QList>

#include <thread>

namespace vadu::devices {

namespace {

struct Opened {
    SCARDCONTEXT context = 0;
    QByteArray reader;
};

// Establishes a context and picks the reader; no context when either fails.
Opened openReader(const QString& readerHint) {
    Opened opened;
    SCARDCONTEXT context = 0;
    // On failure the returned Opened has context 0, which open() treats as not opened.
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return opened;
    DWORD size = 0;
    QByteArray names;
    // The first call only asks for the size of the name list; the second fills a buffer of that
    // size.
    if (SCardListReaders(context, nullptr, nullptr, &size) == SCARD_S_SUCCESS && size > 0) {
        names = QByteArray(int(size), '\0');
        if (SCardListReaders(context, nullptr, names.data(), &size) != SCARD_S_SUCCESS)
            names.clear();
    }
    // The list is a sequence of zero-terminated names ending with an empty one.
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        // An empty hint takes the first listed reader; otherwise the first name containing the
        // hint wins, ignoring case.
        if (readerHint.isEmpty() ||
            QString::fromLocal8Bit(name).contains(readerHint, Qt::CaseInsensitive)) {
            opened.reader = name;
            break;
        }
    }
    // The context is released when no reader matched, so a caller holds a context only together
    // with a reader name.
    if (opened.reader.isEmpty())
        SCardReleaseContext(context);
    else
        opened.context = context;
    return opened;
}

struct Connected {
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    QByteArray atr;
};

Connected connectTo(SCARDCONTEXT context, const QByteArray& reader) {
    Connected connected;
    if (SCardConnect(context, reader.constData(), SCARD_SHARE_SHARED,
                     SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &connected.card,
                     &connected.protocol) != SCARD_S_SUCCESS)
        return Connected{};
    // The ATR is read separately and stays empty if SCardStatus fails; the connection is kept
    // either way.
    unsigned char atr[MAX_ATR_SIZE];
    DWORD atrLength = sizeof atr;
    DWORD readerLength = 0;
    DWORD state = 0;
    DWORD protocol = 0;
    if (SCardStatus(connected.card, nullptr, &readerLength, &state, &protocol, atr, &atrLength) ==
        SCARD_S_SUCCESS)
        connected.atr = QByteArray(reinterpret_cast<const char*>(atr), int(atrLength));
    return connected;
}

struct Response {
    bool answered = false;
    QByteArray bytes; // data and status word
};

Response exchange(SCARDHANDLE card, DWORD protocol, const QByteArray& command) {
    // The protocol control information must match the negotiated protocol: T1 for T=1, T0
    // otherwise.
    const SCARD_IO_REQUEST* pci = protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
    unsigned char response[MAX_BUFFER_SIZE];
    DWORD length = sizeof response;
    if (SCardTransmit(card, pci, reinterpret_cast<const unsigned char*>(command.constData()),
                      DWORD(command.size()), nullptr, response, &length) != SCARD_S_SUCCESS ||
        length < 2)
        return Response{};
    // A reply shorter than two bytes has no status word and was already treated as no answer
    // above.
    return Response{true, QByteArray(reinterpret_cast<const char*>(response), int(length))};
}

} // namespace

PcscSession::~PcscSession() {
    close();
}

template <class R>
std::optional<R> PcscSession::limited(std::function<R()> call, std::function<void(R&)> dropped) {
    // After a missed deadline nothing more is attempted.
    if (gaveUp_)
        return std::nullopt;
    std::optional<R> result = callBefore<R>(deadline_, std::move(call), std::move(dropped));
    // gaveUp_ stays set until open() clears it.
    gaveUp_ = !result;
    return result;
}

bool PcscSession::open(const QString& readerHint) {
    // Any earlier session is closed first; the new deadline is limit_ from now.
    close();
    gaveUp_ = false;
    deadline_ = std::chrono::steady_clock::now() + limit_;
    const std::optional<Opened> opened =
        limited<Opened>([readerHint] { return openReader(readerHint); },
                        [](Opened& late) {
                            if (late.context != 0)
                                SCardReleaseContext(late.context);
                        });
    // No result (deadline missed) and context 0 (no reader matched) both report failure.
    if (!opened || opened->context == 0)
        return false;
    context_ = intptr_t(opened->context);
    reader_ = opened->reader;
    return true;
}

void PcscSession::close() {
    // The fields are cleared before releasing, so the object counts as closed even if the release
    // itself runs late.
    const SCARDHANDLE card = SCARDHANDLE(card_);
    const SCARDCONTEXT context = SCARDCONTEXT(context_);
    card_ = 0;
    context_ = 0;
    reader_.clear();
    atr_.clear();
    if (card == 0 && context == 0)
        return;
    auto release = [card, context] {
        if (card != 0)
            SCardDisconnect(card, SCARD_LEAVE_CARD);
        if (context != 0)
            SCardReleaseContext(context);
        return true;
    };
    // After a stuck call the release waits for it on a thread of its own.
    if (gaveUp_)
        std::thread(release).detach();
    else
        limited<bool>(release);
}

bool PcscSession::cardPresent() {
    if (!isOpen())
        return false;
    const SCARDCONTEXT context = SCARDCONTEXT(context_);
    // Copies are captured, since the call may outlive this method once the deadline passes.
    const QByteArray reader = reader_;
    const std::optional<bool> present = limited<bool>([context, reader] {
        SCARD_READERSTATE state{};
        state.szReader = reader.constData();
        // SCARD_STATE_UNAWARE with timeout 0 makes SCardGetStatusChange report the current state
        // at once instead of waiting for a change.
        state.dwCurrentState = SCARD_STATE_UNAWARE;
        return SCardGetStatusChange(context, 0, &state, 1) == SCARD_S_SUCCESS &&
               (state.dwEventState & SCARD_STATE_PRESENT) != 0;
    });
    // A missed deadline counts as no card.
    return present.value_or(false);
}

bool PcscSession::connectCard() {
    if (!isOpen())
        return false;
    // An earlier card is disconnected first and left in place, so at most one card handle is held.
    disconnectCard(false);
    const SCARDCONTEXT context = SCARDCONTEXT(context_);
    const QByteArray reader = reader_;
    const std::optional<Connected> connected =
        limited<Connected>([context, reader] { return connectTo(context, reader); },
                           [](Connected& late) {
                               if (late.card != 0)
                                   SCardDisconnect(late.card, SCARD_LEAVE_CARD);
                           });
    if (!connected || connected->card == 0)
        return false;
    card_ = intptr_t(connected->card);
    protocol_ = connected->protocol;
    atr_ = connected->atr;
    return true;
}

void PcscSession::disconnectCard(bool reset) {
    // After a stuck call the card is left to close(), which releases it with the context.
    if (card_ == 0 || gaveUp_)
        return;
    const SCARDHANDLE card = SCARDHANDLE(card_);
    // card_ is cleared before the call, so even a disconnect that misses the deadline leaves the
    // session without a card handle.
    card_ = 0;
    atr_.clear();
    limited<bool>([card, reset] {
        SCardDisconnect(card, reset ? SCARD_RESET_CARD : SCARD_LEAVE_CARD);
        return true;
    });
}

std::optional<QByteArray> PcscSession::transmit(const QByteArray& command, uint16_t* status) {
    // Without a connected card nothing is sent and the caller sees no answer.
    if (card_ == 0)
        return std::nullopt;
    const SCARDHANDLE card = SCARDHANDLE(card_);
    const DWORD protocol = DWORD(protocol_);
    const std::optional<Response> response =
        limited<Response>([card, protocol, command] { return exchange(card, protocol, command); });
    if (!response || !response->answered)
        return std::nullopt;
    const QByteArray& bytes = response->bytes;
    *status = uint16_t((uchar(bytes[bytes.size() - 2]) << 8) | uchar(bytes[bytes.size() - 1]));
    return bytes.left(bytes.size() - 2);
}

} // namespace vadu::devices
