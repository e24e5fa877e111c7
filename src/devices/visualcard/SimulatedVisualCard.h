#pragma once

#include "devices/visualcard/VisualCardDevice.h"

#include <QStringList>

#include <optional>

namespace vadu::devices {

// A visual card as the simulated device holds it: its number and its printed face.
struct SimulatedVisualCardFace {
    QString cardNumber;
    QString faceText;
};

// A visual-card device without hardware. It holds one card or none (command 57 sets its
// number, 65 its face, 34 reads the number into Text(); without a card they fail), records every
// call, and can stay busy for a number of polls after each command or fail a call.
class SimulatedVisualCard : public VisualCardDevice {
public:
    void insertCard(const SimulatedVisualCardFace& card) { card_ = card; }
    void removeCard() { card_.reset(); }
    const std::optional<SimulatedVisualCardFace>& card() const { return card_; }
    void setBusyPolls(int polls) { busyPolls_ = polls; }
    // The command of that code (or "open") throws DeviceError.
    void setFailing(const QString& call) { failing_ = call; }
    // Every call, as "open 3 2 1 1", "prepare 0", "16 57 text", "finish", "close".
    const QStringList& calls() const { return calls_; }
    bool isOpen() const { return open_; }

    void Open(int port, int a, int b, int c) override;
    void Prepare(int value) override;
    void SendCommand(int code, const QString& text, int value, bool flag) override;
    void Finish() override;
    void Close() override;
    int State() override;
    QString Text() const override { return text_; }

private:
    std::optional<SimulatedVisualCardFace> card_;
    int busyPolls_ = 0;
    int busyLeft_ = 0;
    bool open_ = false;
    QString failing_;
    QString text_;
    QStringList calls_;
};

} // namespace vadu::devices
