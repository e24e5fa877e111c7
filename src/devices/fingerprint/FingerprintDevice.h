#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;

namespace vadu::devices {

// The fingerprint reader as the member pages enrol with it: start the engine, set up, begin an
// enrolment of EnrollCount presses, and hear about each press (its quality, its image) and the
// enrolment's result with the fingerprint's data as text.
class FingerprintDevice : public QObject {
    Q_OBJECT
public:
    // Starts the engine; 0 = ready.
    virtual int InitEngine() = 0;
    // The two set-up calls made before the engine starts.
    virtual int SetupSensor() = 0;
    virtual void SetupOption(bool enabled) = 0;
    virtual void CancelEnroll() = 0;
    virtual void BeginEnroll() = 0;
    // How many presses make one fingerprint.
    virtual void setEnrollCount(int count) = 0;
    virtual int enrollCount() const = 0;
    // Saves the last image received as a JPEG file; true when written.
    virtual bool SaveJPG(const QString& fileName) = 0;
    // The data of the last enrolled fingerprint.
    virtual QString TemplateText() const = 0;
    // Draws the last image received into the rectangle.
    virtual void PrintImageAt(QPainter& painter, const QRect& target) = 0;

signals:
    // After each press: 0 = good quality.
    void FeatureInfo(int quality);
    void ImageReceived(bool imageValid);
    // At the end of an enrolment: whether it succeeded, and the fingerprint's data.
    void Enroll(bool actionResult, const QString& templateText);
};

// The workstation's fingerprint reader: simulated unless another one is installed.
FingerprintDevice& fingerprintDevice();
void setFingerprintDevice(std::unique_ptr<FingerprintDevice> device);

} // namespace vadu::devices
