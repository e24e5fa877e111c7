/*
 * Runs fixed command sequences on the visual-card device to read or write a member card. Each
 * sequence opens the device on the port taken from the setting and sends commands, each one
 * waiting while the device is busy. It then finishes and closes the device, and any exception
 * becomes an empty number or false.
 */
#include "devices/DeviceError.h"
#include "devices/visualcard/VisualCardDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <exception>

namespace vadu::devices {

namespace {

constexpr int kBusy = 3;
// A command that keeps the device busy longer than this has failed.
constexpr int kCommandTimeoutMs = 60000;

// Sends a command and waits while the device is busy, keeping the screen responsive.
void command(VisualCardDevice& device, int code, const QString& text = QString()) {
    device.SendCommand(code, text, 0, true);
    QElapsedTimer waited;
    waited.start();
    // State is polled until it stops answering busy; after 60 seconds of busy answers, a
    // DeviceError ends the sequence.
    while (device.State() == kBusy) {
        if (waited.elapsed() > kCommandTimeoutMs)
            throw DeviceError("the visual-card device does not answer");
        // Each poll spends at most 20 ms handling events before State is asked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
}

VisualCardDevice& openDevice(const QString& visualCardCom) {
    const int port = VisualCardPort(visualCardCom);
    // A port of 0 or below, such as from "COMx" or "COM-1", is refused before the device is
    // touched.
    if (port <= 0)
        throw DeviceError("the visual-card port is not a number");
    VisualCardDevice& device = visualCardDevice();
    device.Open(port, 2, 1, 1);
    device.Prepare(0);
    return device;
}

} // namespace

int VisualCardPort(const QString& visualCardCom) {
    // The first three characters are dropped without being checked: "COM3" and "XYZ3" both give 3,
    // and "COM" gives 1.
    const QString number = visualCardCom.trimmed().mid(3);
    if (number.isEmpty())
        return 1;
    bool ok = false;
    const int port = number.toInt(&ok);
    return ok ? port : 0;
}

QString ReadVisualCard(const QString& visualCardCom) {
    try {
        VisualCardDevice& device = openDevice(visualCardCom);
        command(device, 95);
        command(device, 34);
        const QString number = device.Text();
        // A failure in command 71 or in the closing calls still discards the number already read.
        command(device, 71, QStringLiteral("1"));
        device.Finish();
        device.Close();
        return number;
    } catch (const std::exception&) {
        return QString();
    }
}

bool WriteMemberVisualCard(const QString& visualCardCom, const QString& cardNumber,
                           const QString& cardText) {
    try {
        VisualCardDevice& device = openDevice(visualCardCom);
        command(device, 95);
        command(device, 57, cardNumber.trimmed());
        command(device, 49, QStringLiteral("2"));
        command(device, 65, cardText);
        command(device, 70, QStringLiteral("1"));
        device.Finish();
        device.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vadu::devices
