#pragma once

#include "framework/dataset/UnsavedWork.h"
#include "framework/pages/PictureChange.h"

#include <QLabel>
#include <optional>

namespace vadu::framework {

// The largest picture file the program loads. A record's photos, QR code and fingerprint
// images are some hundred kilobytes; a larger file is no such picture and is refused before
// it is read (a file of gigabytes would be held whole in memory first).
constexpr qint64 kLargestPictureBytes = qint64(10) << 20;

// The refusal of a picture file larger than kLargestPictureBytes, naming the limit.
QString pictureTooLargeText(const QString& path);

// The bytes of a picture file, when the file can be read, is no larger than
// kLargestPictureBytes and holds a picture. A file too large is not read: `refusal` (when
// given) then receives pictureTooLargeText; it stays empty for a file that cannot be read or
// holds no picture, and for anything that is not a regular file (a FIFO, a device, a folder),
// which is not opened. One of the program's own files (db::OwnFileGuard) is not opened at all:
// `refusal` then names it.
std::optional<QByteArray> readPictureFile(const QString& path, QString* refusal = nullptr);

// The picture file a person chooses through the program's file dialog (titled `title`);
// empty when cancelled.
QString choosePictureFile(QWidget* parent, const QString& title);

// One picture of a record page: shows the picture scaled into the slot (the hint, or nothing,
// for no or unreadable bytes) and remembers what the next save does with its column. A picture
// chosen or deleted and not saved yet is work of the page.
class PictureSlot : public QLabel, public OwnPendingChange {
    Q_OBJECT

public:
    explicit PictureSlot(const QString& hint = {}, QWidget* parent = nullptr);

    // Shows the stored picture; the next save keeps it.
    void showStored(const QByteArray& bytes);
    // A newly chosen picture, saved with the record.
    void setChosen(const QByteArray& bytes);
    // Deleted: the next save empties the column.
    void clearPicture();
    bool hasPicture() const { return !pixmap_.isNull(); }
    const PictureChange& change() const { return change_; }

    bool holdsOwnChange() const override { return change_.kind != PictureChange::Kind::Keep; }
    // Shows the stored picture again; the next save keeps it.
    void dropOwnChange() override { showStored(stored_); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showBytes(const QByteArray& bytes);
    void rescale();

    QString hint_;
    QPixmap pixmap_;
    PictureChange change_;
    QByteArray stored_; // the picture shown by the last showStored
};

} // namespace vadu::framework
