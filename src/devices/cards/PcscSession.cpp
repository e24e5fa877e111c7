#include "devices/cards/PcscSession.h"

#include <winscard.h>

#include <QList>

namespace vadu::devices {

PcscSession::~PcscSession() {
    close();
}

bool PcscSession::open(const QString& readerHint) {
    close();
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return false;
    DWORD size = 0;
    if (SCardListReaders(context, nullptr, nullptr, &size) != SCARD_S_SUCCESS || size == 0) {
        SCardReleaseContext(context);
        return false;
    }
    QByteArray names(int(size), '\0');
    if (SCardListReaders(context, nullptr, names.data(), &size) != SCARD_S_SUCCESS) {
        SCardReleaseContext(context);
        return false;
    }
    // The list is a sequence of zero-terminated names ending with an empty one.
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        if (readerHint.isEmpty() ||
            QString::fromLocal8Bit(name).contains(readerHint, Qt::CaseInsensitive)) {
            reader_ = name;
            break;
        }
    }
    if (reader_.isEmpty()) {
        SCardReleaseContext(context);
        return false;
    }
    context_ = intptr_t(context);
    return true;
}

void PcscSession::close() {
    disconnectCard(false);
    if (context_ != 0)
        SCardReleaseContext(SCARDCONTEXT(context_));
    context_ = 0;
    reader_.clear();
}

bool PcscSession::cardPresent() {
    if (!isOpen())
        return false;
    SCARD_READERSTATE state{};
    state.szReader = reader_.constData();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    if (SCardGetStatusChange(SCARDCONTEXT(context_), 0, &state, 1) != SCARD_S_SUCCESS)
        return false;
    return (state.dwEventState & SCARD_STATE_PRESENT) != 0;
}

bool PcscSession::connectCard() {
    if (!isOpen())
        return false;
    disconnectCard(false);
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    if (SCardConnect(SCARDCONTEXT(context_), reader_.constData(), SCARD_SHARE_SHARED,
                     SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &protocol) != SCARD_S_SUCCESS)
        return false;
    card_ = intptr_t(card);
    protocol_ = protocol;
    unsigned char atr[MAX_ATR_SIZE];
    DWORD atrLength = sizeof atr;
    DWORD readerLength = 0;
    DWORD state = 0;
    atr_.clear();
    if (SCardStatus(card, nullptr, &readerLength, &state, &protocol, atr, &atrLength) ==
        SCARD_S_SUCCESS)
        atr_ = QByteArray(reinterpret_cast<const char*>(atr), int(atrLength));
    return true;
}

void PcscSession::disconnectCard(bool reset) {
    if (card_ != 0)
        SCardDisconnect(SCARDHANDLE(card_), reset ? SCARD_RESET_CARD : SCARD_LEAVE_CARD);
    card_ = 0;
    atr_.clear();
}

std::optional<QByteArray> PcscSession::transmit(const QByteArray& command, uint16_t* status) {
    if (card_ == 0)
        return std::nullopt;
    const SCARD_IO_REQUEST* pci = protocol_ == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
    unsigned char response[MAX_BUFFER_SIZE];
    DWORD length = sizeof response;
    if (SCardTransmit(SCARDHANDLE(card_), pci,
                      reinterpret_cast<const unsigned char*>(command.constData()),
                      DWORD(command.size()), nullptr, response, &length) != SCARD_S_SUCCESS ||
        length < 2)
        return std::nullopt;
    *status = uint16_t((response[length - 2] << 8) | response[length - 1]);
    return QByteArray(reinterpret_cast<const char*>(response), int(length - 2));
}

} // namespace vadu::devices
