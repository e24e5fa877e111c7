#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace vadu::devices {

// A capture layer for the camera dialog: lists the video input devices by name, previews the
// chosen one in a widget and gives its current frame.
class VideoCapture {
public:
    virtual ~VideoCapture() = default;
    // Friendly names of the video input devices, in the order the system lists them.
    virtual QStringList deviceNames() const = 0;
    // The live picture; made once, owned by `parent`.
    virtual QWidget* createPreview(QWidget* parent) = 0;
    // Stops any preview and starts the device at `index` (position in deviceNames()).
    virtual void start(int index) = 0;
    virtual void stop() = 0;
    // The current frame; a null image when nothing is playing.
    virtual QImage currentFrame() const = 0;
};

using VideoCaptureFactory = std::function<std::unique_ptr<VideoCapture>()>;

// Makes the capture layer of a new camera dialog: Qt Multimedia unless a test installed
// another factory (an empty one restores Qt Multimedia).
std::unique_ptr<VideoCapture> makeVideoCapture();
void setVideoCaptureFactory(VideoCaptureFactory factory);

} // namespace vadu::devices
