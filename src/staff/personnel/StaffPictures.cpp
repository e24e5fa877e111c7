/*
 * Supplies the staff record's picture handling. It has replaceable hooks for the file dialog and
 * the camera, and a reader that accepts only files that decode as images. PictureArea shows a
 * picture scaled to its size and records in change_ what the next save should do with the
 * picture's column. showStored, setChosen and clearPicture each set that change and then redraw
 * through showBytes and rescale.
 */
#include "staff/personnel/StaffPictures.h"

#include "devices/camera/TPub_VideoCapDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>

namespace vadu::staff {

namespace {

// Function-local statics hold the hooks. They start empty, and an empty hook means the real dialog
// or device is used.
PictureFileChooser& fileChooser() {
    static PictureFileChooser chooser;
    return chooser;
}

PhotoTaker& photoTaker() {
    static PhotoTaker taker;
    return taker;
}

} // namespace

// std::exchange hands back the previous hook, so a test can put it back after use.
PictureFileChooser setPictureFileChooser(PictureFileChooser chooser) {
    return std::exchange(fileChooser(), std::move(chooser));
}

QString choosePictureFile(QWidget* parent) {
    if (fileChooser())
        return fileChooser()(parent);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择图片"), QString(),
                                        QStringLiteral("图片文件 (*.jpg *.jpeg *.png *.bmp)"));
}

PhotoTaker setPhotoTaker(PhotoTaker taker) {
    return std::exchange(photoTaker(), std::move(taker));
}

QString takeStaffPhoto() {
    if (photoTaker())
        return photoTaker()();
    return devices::TakePhoto();
}

std::optional<QByteArray> readPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // The file must decode as an image. The raw bytes are still what is returned and later saved,
    // not a re-encoded image.
    if (QImage::fromData(bytes).isNull())
        return std::nullopt;
    return bytes;
}

PictureArea::PictureArea(const QString& hint, QWidget* parent) : QLabel(parent), hint_(hint) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(150, 180);
    setStyleSheet(QStringLiteral("background:#f4f6f9; color:#8a94a6"));
    setText(hint_);
}

void PictureArea::showStored(const QByteArray& bytes) {
    // A default PictureChange: the stored picture is kept as it is.
    change_ = {};
    showBytes(bytes);
}

void PictureArea::setChosen(const QByteArray& bytes) {
    change_ = PictureChange::set(bytes);
    showBytes(bytes);
}

void PictureArea::clearPicture() {
    change_ = PictureChange::clear();
    showBytes({});
}

void PictureArea::showBytes(const QByteArray& bytes) {
    // Reset first, so an empty or unreadable buffer leaves no earlier picture on show.
    pixmap_ = QPixmap();
    if (!bytes.isEmpty())
        pixmap_.loadFromData(bytes); // an unreadable picture shows nothing
    rescale();
}

void PictureArea::rescale() {
    if (pixmap_.isNull()) {
        setPixmap(QPixmap());
        setText(hint_);
        return;
    }
    // The 6-pixel margin leaves room for the frame. Scaling always starts from the full pixmap_,
    // so repeated resizes do not wear down the picture's quality.
    setPixmap(pixmap_.scaled(size() - QSize(6, 6), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureArea::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    rescale();
}

} // namespace vadu::staff
