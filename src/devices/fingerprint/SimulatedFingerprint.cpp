/*
 * Holds the workstation's fingerprint device in a shared slot whose default is
 * SimulatedFingerprint. Each press draws and reports an image. During an enrolment, the
 * enrollCount-th good press ends it, and any mismatched press makes that press's result a failure.
 */
#include "devices/fingerprint/SimulatedFingerprint.h"

#include "devices/DeviceSlot.h"

#include <QCryptographicHash>
#include <QPainter>

namespace vadu::devices {

namespace {

DeviceSlot<FingerprintDevice>& fingerprintSlot() {
    static DeviceSlot<FingerprintDevice> s(
        [] { return std::unique_ptr<FingerprintDevice>(new SimulatedFingerprint); });
    return s;
}

// Concentric ridges whose spacing depends on the finger.
QImage fingerImage(int finger) {
    QImage image(152, 200, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    // Fingers that differ by a multiple of 4 get the same spacing: finger 1 and finger 5 both draw
    // rings 7 pixels apart.
    const int step = 6 + finger % 4;
    for (int r = step; r < 90; r += step)
        painter.drawEllipse(QPoint(76, 100), r, r + r / 3);
    return image;
}

} // namespace

FingerprintDevice& fingerprintDevice() {
    return fingerprintSlot().get();
}

void setFingerprintDevice(std::unique_ptr<FingerprintDevice> device) {
    fingerprintSlot().set(std::move(device));
}

void SimulatedFingerprint::BeginEnroll() {
    enrolling_ = true;
    goodPresses_ = 0;
    mismatch_ = false;
}

void SimulatedFingerprint::CancelEnroll() {
    enrolling_ = false;
}

void SimulatedFingerprint::press(int quality, int finger, bool matches) {
    image_ = fingerImage(finger);
    emit ImageReceived(true);
    emit FeatureInfo(quality);
    // Image and quality are reported for every press, but only a zero-quality press during an
    // enrolment counts toward it.
    if (!enrolling_ || quality != 0)
        return;
    mismatch_ = mismatch_ || !matches;
    // With the default count of 3, the third good press ends the enrolment.
    if (++goodPresses_ < enrollCount_)
        return;
    enrolling_ = false;
    if (mismatch_) {
        template_.clear();
        emit Enroll(false, QString());
        return;
    }
    // The template depends only on the finger number, so enrolling the same finger twice gives the
    // same text.
    template_ = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(finger), QCryptographicHash::Sha256)
            .toBase64());
    emit Enroll(true, template_);
}

bool SimulatedFingerprint::SaveJPG(const QString& fileName) {
    return !image_.isNull() && image_.save(fileName, "JPG");
}

void SimulatedFingerprint::PrintImageAt(QPainter& painter, const QRect& target) {
    if (!image_.isNull())
        painter.drawImage(target, image_);
}

} // namespace vadu::devices
