#include "framework/pages/PictureSlot.h"

#include "db/OwnFileGuard.h"
#include "framework/pages/PageServices.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::framework {

QString pictureTooLargeText(const QString& path) {
    return QStringLiteral("图片文件超过 %1 MB,不能载入: %2")
        .arg(kLargestPictureBytes >> 20)
        .arg(path);
}

std::optional<QByteArray> readPictureFile(const QString& path, QString* refusal) {
    if (refusal)
        refusal->clear();
    // Not even read: closing a descriptor on the database drops the program's locks on it.
    if (const QString own = db::ownFileRefusal(path); !own.isEmpty()) {
        if (refusal)
            *refusal = own;
        return std::nullopt;
    }
    // Only a regular file is opened: opening a FIFO waits for a writer for ever, and a device
    // or a folder holds no picture. The open itself does not wait either, should the name have
    // become a FIFO since, and what it opened is asked again.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the limit tells a file too large, should it have grown since its size
    // was read.
    QByteArray bytes;
    if (file.size() <= kLargestPictureBytes)
        bytes = file.read(kLargestPictureBytes + 1);
    if (file.size() > kLargestPictureBytes || bytes.size() > kLargestPictureBytes) {
        if (refusal)
            *refusal = pictureTooLargeText(path);
        return std::nullopt;
    }
    if (QImage::fromData(bytes).isNull())
        return std::nullopt;
    return bytes;
}

QString choosePictureFile(QWidget* parent, const QString& title) {
    return chooseOpenFile(parent, title, QStringLiteral("图片文件 (*.jpg *.jpeg *.png *.bmp)"));
}

PictureSlot::PictureSlot(const QString& hint, QWidget* parent) : QLabel(parent), hint_(hint) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("background:#f4f6f9; color:#8a94a6"));
    setText(hint_);
}

void PictureSlot::showStored(const QByteArray& bytes) {
    change_ = {};
    stored_ = bytes;
    showBytes(bytes);
}

void PictureSlot::setChosen(const QByteArray& bytes) {
    change_ = PictureChange::set(bytes);
    showBytes(bytes);
}

void PictureSlot::clearPicture() {
    change_ = PictureChange::clear();
    showBytes({});
}

void PictureSlot::showBytes(const QByteArray& bytes) {
    pixmap_ = QPixmap();
    if (!bytes.isEmpty())
        pixmap_.loadFromData(bytes); // an unreadable picture shows nothing
    rescale();
}

void PictureSlot::rescale() {
    if (pixmap_.isNull()) {
        setPixmap(QPixmap());
        setText(hint_);
        return;
    }
    setPixmap(pixmap_.scaled(size() - QSize(6, 6), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureSlot::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    rescale();
}

} // namespace vadu::framework
