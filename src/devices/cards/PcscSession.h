#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace vadu::devices {

// How long one card operation (open the reader, a few commands, close it) may take before it
// is given up: a reader or card that stops answering would otherwise hold the screen.
inline constexpr std::chrono::milliseconds kCardOperationLimit{3000};

// One PC/SC reader through pcsc-lite: the context, the chosen reader and the connected card.
// Opening fails cleanly (false) when no PC/SC service runs or no reader is attached.
//
// Opening starts a card operation with a time limit. Every PC/SC call runs on a thread of its
// own; when the limit passes before it returns, the operation is given up: that call and all
// later ones fail at once, and the context is released on the stuck call's thread once it
// comes back. The next open() starts afresh.
class PcscSession {
public:
    explicit PcscSession(std::chrono::milliseconds limit = kCardOperationLimit) : limit_(limit) {}
    ~PcscSession();
    PcscSession(const PcscSession&) = delete;
    PcscSession& operator=(const PcscSession&) = delete;

    // Establishes the context and picks the first reader whose name contains `readerHint`
    // (any reader when empty).
    bool open(const QString& readerHint);
    bool isOpen() const { return context_ != 0; }
    void close();
    // Whether a call of this operation overran the time limit.
    bool gaveUp() const { return gaveUp_; }

    // Whether a card lies in or on the reader.
    bool cardPresent();
    // Connects to the card; false when there is none or it does not answer.
    bool connectCard();
    bool isConnected() const { return card_ != 0; }
    void disconnectCard(bool reset);
    const QByteArray& atr() const { return atr_; }

    // Sends a command to the connected card: the response data without the status word, or
    // none when no answer came (no card, the card taken out, the time limit passed); `status`
    // receives SW1 SW2.
    std::optional<QByteArray> transmit(const QByteArray& command, uint16_t* status);

private:
    // Runs `call` within the operation's time limit; none when it failed to return in time.
    template <class R>
    std::optional<R> limited(std::function<R()> call, std::function<void(R&)> dropped = {});

    std::chrono::milliseconds limit_;
    std::chrono::steady_clock::time_point deadline_;
    bool gaveUp_ = false;
    intptr_t context_ = 0;
    intptr_t card_ = 0;
    unsigned long protocol_ = 0;
    QByteArray reader_;
    QByteArray atr_;
};

} // namespace vadu::devices
