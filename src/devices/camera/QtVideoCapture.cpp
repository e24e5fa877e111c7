/*
 * Supplies the camera backend behind VideoCapture. makeVideoCapture uses an installed factory when
 * there is one, and otherwise a QtVideoCapture. In that backend, lastFrame_ is filled only by the
 * preview widget's sink, so createPreview must run before frames can be read. start always stops
 * the previous camera first, and stop discards the kept frame.
 */
#include "devices/camera/QtVideoCapture.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoSink>
#include <QVideoWidget>

namespace vadu::devices {

namespace {

VideoCaptureFactory& factory() {
    // A function-local static, created on first use. An empty std::function means no factory is
    // installed, so passing an empty one to setVideoCaptureFactory restores the Qt backend.
    static VideoCaptureFactory f;
    return f;
}

} // namespace

std::unique_ptr<VideoCapture> makeVideoCapture() {
    if (factory())
        return factory()();
    return std::make_unique<QtVideoCapture>();
}

void setVideoCaptureFactory(VideoCaptureFactory f) {
    factory() = std::move(f);
}

QtVideoCapture::QtVideoCapture() = default;

QtVideoCapture::~QtVideoCapture() {
    stop();
}

QStringList QtVideoCapture::deviceNames() const {
    QStringList names;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        names << device.description();
    return names;
}

QWidget* QtVideoCapture::createPreview(QWidget* parent) {
    // The widget is made once; later calls return it whatever parent they pass. If it is deleted,
    // QPointer goes null and the next call makes a new one.
    if (!preview_) {
        preview_ = new QVideoWidget(parent);
        session_.setVideoOutput(preview_.data());
        connect(preview_->videoSink(), &QVideoSink::videoFrameChanged, this,
                [this](const QVideoFrame& frame) { lastFrame_ = frame; });
    }
    return preview_;
}

void QtVideoCapture::start(int index) {
    stop();
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    // stop has already run, so an out-of-range index leaves no camera running.
    if (index < 0 || index >= devices.size())
        return;
    camera_ = std::make_unique<QCamera>(devices.at(index));
    session_.setCamera(camera_.get());
    camera_->start();
}

void QtVideoCapture::stop() {
    if (camera_) {
        camera_->stop();
        // The camera is detached from the session before it is destroyed, so the session never
        // holds a deleted camera.
        session_.setCamera(nullptr);
        camera_.reset();
    }
    lastFrame_ = QVideoFrame();
}

QImage QtVideoCapture::currentFrame() const {
    // A null image until the first frame arrives, and again after stop.
    return lastFrame_.isValid() ? lastFrame_.toImage() : QImage();
}

} // namespace vadu::devices
