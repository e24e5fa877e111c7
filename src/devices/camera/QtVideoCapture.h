#pragma once

#include "devices/camera/VideoCapture.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QPointer>
#include <QVideoFrame>

class QVideoWidget;

namespace vadu::devices {

// The capture layer over Qt Multimedia: QMediaDevices lists the cameras, a capture session
// feeds the chosen one to a video widget, whose sink keeps the last frame.
class QtVideoCapture : public QObject, public VideoCapture {
    Q_OBJECT
public:
    QtVideoCapture();
    ~QtVideoCapture() override;

    QStringList deviceNames() const override;
    QWidget* createPreview(QWidget* parent) override;
    void start(int index) override;
    void stop() override;
    QImage currentFrame() const override;

private:
    QMediaCaptureSession session_;
    std::unique_ptr<QCamera> camera_;
    QPointer<QVideoWidget> preview_;
    QVideoFrame lastFrame_;
};

} // namespace vadu::devices
