#pragma once

#include "devices/fingerprint/FingerprintDevice.h"

#include <QImage>

namespace vadu::devices {

// A fingerprint reader without hardware. Tests press fingers of a chosen quality; each press
// gives a drawn image, its quality, and after EnrollCount good presses of an enrolment its
// result. A finger pressed with `matches` false makes the enrolment fail.
class SimulatedFingerprint : public FingerprintDevice {
    Q_OBJECT
public:
    void setInitResult(int result) { initResult_ = result; }
    bool enrolling() const { return enrolling_; }
    // One press of a finger (`finger` picks the drawn pattern).
    void press(int quality, int finger = 1, bool matches = true);

    int InitEngine() override { return initResult_; }
    int SetupSensor() override { return 0; }
    void SetupOption(bool) override {}
    void CancelEnroll() override;
    void BeginEnroll() override;
    void setEnrollCount(int count) override { enrollCount_ = count; }
    int enrollCount() const override { return enrollCount_; }
    bool SaveJPG(const QString& fileName) override;
    QString TemplateText() const override { return template_; }
    void PrintImageAt(QPainter& painter, const QRect& target) override;

private:
    int initResult_ = 0;
    int enrollCount_ = 3;
    bool enrolling_ = false;
    int goodPresses_ = 0;
    bool mismatch_ = false;
    QImage image_;
    QString template_;
};

} // namespace vadu::devices
