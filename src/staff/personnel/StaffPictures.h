#pragma once

#include "staff/personnel/StaffRecord.h"

#include <QByteArray>
#include <QLabel>
#include <functional>
#include <optional>

namespace vadu::staff {

// The picture file dialog: (parent) -> the chosen path, empty when cancelled. Replaceable so
// tests choose the file.
using PictureFileChooser = std::function<QString(QWidget*)>;
PictureFileChooser setPictureFileChooser(PictureFileChooser chooser);
QString choosePictureFile(QWidget* parent);

// The camera: the path of the JPEG it took, or "n" / empty when none. Replaceable for tests.
using PhotoTaker = std::function<QString()>;
PhotoTaker setPhotoTaker(PhotoTaker taker);
QString takeStaffPhoto();

// The bytes of a picture file, when the file can be read and holds a picture.
std::optional<QByteArray> readPictureFile(const QString& path);

// One picture area of the staff record: shows the picture scaled into the area (nothing for
// no or unreadable bytes) and remembers what the next save does with its column.
class PictureArea : public QLabel {
    Q_OBJECT

public:
    explicit PictureArea(const QString& hint, QWidget* parent = nullptr);

    // Shows the stored picture; the next save keeps it.
    void showStored(const QByteArray& bytes);
    // A newly chosen picture, saved with the record.
    void setChosen(const QByteArray& bytes);
    // Deleted: the next save empties the column.
    void clearPicture();
    bool hasPicture() const { return !pixmap_.isNull(); }
    const PictureChange& change() const { return change_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showBytes(const QByteArray& bytes);
    void rescale();

    QString hint_;
    QPixmap pixmap_;
    PictureChange change_;
};

} // namespace vadu::staff
