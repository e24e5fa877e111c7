/*
 * Shows a dialog with a live camera preview, a snapshot area and a device menu. TakePhoto opens it
 * modally and returns its photo path. photoFile_ holds "n" until a snapshot is taken and then the
 * path of its JPEG. OK closes the dialog only once a snapshot exists. Every close passes through
 * done, which stops the camera.
 */
#include "devices/camera/TPub_VideoCapDlg.h"

#include "db/OwnerOnlyFile.h"
#include "db/ProgramFolder.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::devices {

TPub_VideoCapDlg::TPub_VideoCapDlg(QWidget* parent)
    : TBaseDialog_frm(parent), capture_(makeVideoCapture()) {
    setWindowTitle(QStringLiteral("拍照"));
    auto* menuBar = new QMenuBar(this);
    devices_ = menuBar->addMenu(QStringLiteral("请您选择您的视频设备"));
    layout()->setMenuBar(menuBar);

    auto* panel = new QVBoxLayout(RzPanel1);
    auto* areas = new QHBoxLayout;
    auto* video = new QGroupBox(QStringLiteral("视频区"), RzPanel1);
    auto* videoLayout = new QVBoxLayout(video);
    // The preview is created before any device starts, so frames reach the sink that currentFrame
    // reads.
    QWidget* preview = capture_->createPreview(video);
    preview->setMinimumSize(320, 240);
    videoLayout->addWidget(preview);
    areas->addWidget(video, 1);

    auto* snapshot = new QGroupBox(QStringLiteral("快照区"), RzPanel1);
    auto* snapshotLayout = new QVBoxLayout(snapshot);
    imgCap_ = new QLabel(snapshot);
    imgCap_->setScaledContents(true);
    imgCap_->setMinimumSize(320, 240);
    imgCap_->setFrameShape(QFrame::StyledPanel);
    snapshotLayout->addWidget(imgCap_);
    areas->addWidget(snapshot, 1);
    panel->addLayout(areas, 1);

    auto* captureRow = new QHBoxLayout;
    btnCapture_ = new QPushButton(QStringLiteral("快照"), RzPanel1);
    btnCapture_->setMinimumWidth(80);
    captureRow->addWidget(btnCapture_);
    captureRow->addStretch();
    panel->addLayout(captureRow);
    connect(btnCapture_, &QPushButton::clicked, this, &TPub_VideoCapDlg::btnCaptureClick);
    connect(btnOK, &QPushButton::clicked, this, &TPub_VideoCapDlg::btnOKClick);

    // One menu item per device, tagged with its position; the first device starts at once.
    auto* group = new QActionGroup(this);
    const QStringList names = capture_->deviceNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction* item = devices_->addAction(names.at(i));
        item->setData(i);
        item->setCheckable(true);
        group->addAction(item);
        // The tag is the position in deviceNames. start looks it up again in the current camera
        // list, so a camera plugged in meanwhile can change which device a tag opens.
        connect(item, &QAction::triggered, this, [this, i] { SelectDevice(i); });
    }
    if (!names.isEmpty()) {
        // The checked item matches the device started next. The action group keeps only one item
        // checked.
        devices_->actions().constFirst()->setChecked(true);
        SelectDevice(0);
    }
}

TPub_VideoCapDlg::~TPub_VideoCapDlg() {
    capture_->stop();
}

void TPub_VideoCapDlg::SelectDevice(int tag) {
    capture_->start(tag);
}

QString TPub_VideoCapDlg::snapshotFolder() {
    return programPath(QStringLiteral("snapshots"));
}

void TPub_VideoCapDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // Resetting on every show keeps a path from an earlier showing from being returned.
    photoFile_ = QStringLiteral("n");
}

void TPub_VideoCapDlg::btnCaptureClick() {
    const QImage frame = capture_->currentFrame();
    // With no frame yet, the label is cleared and the BMP save fails, yet photoFile_ still ends up
    // naming the JPEG path.
    imgCap_->setPixmap(QPixmap::fromImage(frame));
    QDir().mkpath(snapshotFolder());
    // yyyyMMddHHmmsszzz gives 17 digits, so two snapshots within the same millisecond would share
    // a name.
    const QString base =
        QDir(snapshotFolder()).filePath(Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    photoFile_ = base;
    // The bitmap first, then the JPEG made from it; a file that cannot be written is left to
    // the caller, whose loading of the photo then reports it. Both are a member's personal
    // data: created owner-only before the picture goes in.
    if (db::createOwnerOnlyFile(base + QStringLiteral(".bmp")) &&
        frame.save(base + QStringLiteral(".bmp"), "BMP")) {
        // The JPEG is made from the bitmap read back from disk, not from the frame in memory.
        const QImage bitmap(base + QStringLiteral(".bmp"));
        if (db::createOwnerOnlyFile(base + QStringLiteral(".jpg")) &&
            bitmap.save(base + QStringLiteral(".jpg"), "JPG"))
            imgCap_->setPixmap(QPixmap(base + QStringLiteral(".jpg")));
    }
    photoFile_ = base + QStringLiteral(".jpg");
}

void TPub_VideoCapDlg::btnOKClick() {
    // Once a snapshot exists the dialog closes through reject. TakePhoto ignores the dialog result
    // and returns only PhotoFile.
    if (photoFile_ != QLatin1String("n")) {
        reject();
        return;
    }
    ShowInfoMsg(QStringLiteral("请按快照"));
}

void TPub_VideoCapDlg::btnCancelClick() {
    // Clearing the path makes TakePhoto return "n" even after a snapshot was taken.
    photoFile_ = QStringLiteral("n");
    reject();
}

void TPub_VideoCapDlg::done(int result) {
    // done handles every way the dialog closes, so the camera stops however it is closed. The
    // destructor's second stop does nothing, because camera_ is already empty.
    capture_->stop();
    TBaseDialog_frm::done(result);
}

QString TakePhoto() {
    // The parent is whatever window is active, and may be null.
    TPub_VideoCapDlg dialog(QApplication::activeWindow());
    dialog.exec();
    return dialog.PhotoFile();
}

} // namespace vadu::devices
