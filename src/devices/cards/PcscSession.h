#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vadu::devices {

// One PC/SC reader through pcsc-lite: the context, the chosen reader and the connected card.
// Opening fails cleanly (false) when no PC/SC service runs or no reader is attached.
class PcscSession {
public:
    PcscSession() = default;
    ~PcscSession();
    PcscSession(const PcscSession&) = delete;
    PcscSession& operator=(const PcscSession&) = delete;

    // Establishes the context and picks the first reader whose name contains `readerHint`
    // (any reader when empty).
    bool open(const QString& readerHint);
    bool isOpen() const { return context_ != 0; }
    void close();

    // Whether a card lies in or on the reader.
    bool cardPresent();
    // Connects to the card; false when there is none or it does not answer.
    bool connectCard();
    bool isConnected() const { return card_ != 0; }
    void disconnectCard(bool reset);
    const QByteArray& atr() const { return atr_; }

    // Sends a command to the connected card: the response data without the status word, or
    // none when the exchange fails; `status` receives SW1 SW2.
    std::optional<QByteArray> transmit(const QByteArray& command, uint16_t* status);

private:
    intptr_t context_ = 0;
    intptr_t card_ = 0;
    unsigned long protocol_ = 0;
    QByteArray reader_;
    QByteArray atr_;
};

} // namespace vadu::devices
