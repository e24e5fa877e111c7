#pragma once

#include "devices/camera/VideoCapture.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace vadu::devices {

// The camera dialog "拍照": a device menu, the live picture and a snapshot. A snapshot is
// saved as <time stamp>.bmp and .jpg in the program folder's "snapshots" folder (the time of
// the program's clock, which follows the database server, to the millisecond), and
// PhotoFile names the JPEG ("n" while no snapshot was taken). Without a camera the dialog
// simply shows no picture.
class TPub_VideoCapDlg : public TBaseDialog_frm {
    Q_OBJECT
public:
    explicit TPub_VideoCapDlg(QWidget* parent = nullptr);
    ~TPub_VideoCapDlg() override;

    QString PhotoFile() const { return photoFile_; }
    // Stops the preview and starts the device at that position of the menu.
    void SelectDevice(int tag);
    // The folder the snapshots go to.
    static QString snapshotFolder();

    // The parts of the dialog, by their names.
    QMenu* devicesMenu() const { return devices_; }
    QLabel* snapshotImage() const { return imgCap_; }

public slots:
    void btnCaptureClick();
    void btnOKClick();
    void btnCancelClick() override;

protected:
    void FormShow() override;
    void done(int result) override;

private:
    std::unique_ptr<VideoCapture> capture_;
    QMenu* devices_ = nullptr;
    QLabel* imgCap_ = nullptr;
    QPushButton* btnCapture_ = nullptr;
    QString photoFile_ = QStringLiteral("n");
};

// Shows the camera dialog and returns the path of the JPEG snapshot it saved, or "n" when the
// operator took none or cancelled.
QString TakePhoto();

} // namespace vadu::devices
