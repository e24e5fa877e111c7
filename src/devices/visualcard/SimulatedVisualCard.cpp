/*
 * Holds the workstation's visual-card device in a shared slot whose default is
 * SimulatedVisualCard. Each call is recorded before it can fail, commands need an open device, and
 * each command arms a number of busy answers for State.
 */
#include "devices/visualcard/SimulatedVisualCard.h"

#include "devices/DeviceError.h"
#include "devices/DeviceSlot.h"

namespace vadu::devices {

namespace {

DeviceSlot<VisualCardDevice>& visualCardSlot() {
    static DeviceSlot<VisualCardDevice> s(
        [] { return std::unique_ptr<VisualCardDevice>(new SimulatedVisualCard); });
    return s;
}

} // namespace

VisualCardDevice& visualCardDevice() {
    return visualCardSlot().get();
}

void setVisualCardDevice(std::unique_ptr<VisualCardDevice> device) {
    visualCardSlot().set(std::move(device));
}

void SimulatedVisualCard::Open(int port, int a, int b, int c) {
    calls_ << QStringLiteral("open %1 %2 %3 %4").arg(port).arg(a).arg(b).arg(c);
    // The call is logged even when it fails, and a failed open leaves the device closed.
    if (failing_ == QLatin1String("open"))
        throw DeviceError("simulated visual-card failure on open");
    open_ = true;
}

void SimulatedVisualCard::Prepare(int value) {
    calls_ << QStringLiteral("prepare %1").arg(value);
}

void SimulatedVisualCard::SendCommand(int code, const QString& text, int, bool) {
    calls_ << QStringLiteral("16 %1 %2").arg(code).arg(text);
    // A failing command is matched by its decimal text, so setFailing("57") fails command 57.
    if (!open_ || failing_ == QString::number(code))
        throw DeviceError("simulated visual-card command failure");
    // With setBusyPolls(2), the next two State calls answer 3 and the third answers 0.
    busyLeft_ = busyPolls_;
    switch (code) {
    case 34:
        if (!card_)
            throw DeviceError("no visual card in the device");
        // Other commands leave the text that Text() returns as it was.
        text_ = card_->cardNumber;
        break;
    case 57:
    case 65:
        if (!card_)
            throw DeviceError("no visual card in the device");
        (code == 57 ? card_->cardNumber : card_->faceText) = text;
        break;
    default:
        break;
    }
}

void SimulatedVisualCard::Finish() {
    calls_ << QStringLiteral("finish");
}

void SimulatedVisualCard::Close() {
    calls_ << QStringLiteral("close");
    open_ = false;
}

int SimulatedVisualCard::State() {
    if (busyLeft_ > 0) {
        --busyLeft_;
        return 3;
    }
    return 0;
}

} // namespace vadu::devices
