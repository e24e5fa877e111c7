/*
 * Tests the photo dialog against a fake two-camera backend that the test installs through the
 * capture factory, and against no backend at all. Each test pins the clock or syncs it so the
 * snapshot file names can be predicted. It then clicks buttons found by their label and checks
 * PhotoFile(), the files written and whether the dialog is still shown. cleanup() clears both the
 * factory and the fixed clock after every test, so no test inherits the previous one's camera or
 * time.
 */
#include "devices/camera/TPub_VideoCapDlg.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::devices;

namespace {

// Two cameras that show a plain colour each.
class FakeCapture : public VideoCapture {
public:
    // The test's log of the device indexes passed to start(). It points into TstCamera, which
    // outlives every dialog and so every FakeCapture.
    QStringList* started;
    explicit FakeCapture(QStringList* log) : started(log) {}
    QStringList deviceNames() const override {
        return {QStringLiteral("USB 摄像头"), QStringLiteral("Integrated Camera")};
    }
    QWidget* createPreview(QWidget* parent) override { return new QWidget(parent); }
    void start(int index) override {
        current_ = index;
        started->append(QString::number(index));
    }
    void stop() override { current_ = -1; }
    // The colour tells the cameras apart in a saved file: device 0 gives red, any other device
    // blue, and a stopped capture gives a null image.
    QImage currentFrame() const override {
        if (current_ < 0)
            return QImage();
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(current_ == 0 ? Qt::red : Qt::blue);
        return image;
    }

private:
    int current_ = -1;
};

// Gives the first push button whose text matches exactly. It gives null when none does, so a
// relabelled button crashes the test at ->click().
QPushButton* button(QWidget* dialog, const QString& text) {
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Only the milliseconds vary, so at(789) and at(790) differ in the last three digits of a snapshot
// name.
QDateTime at(int ms) {
    return QDateTime(QDate(2026, 12, 12), QTime(13, 45, 6, ms));
}

} // namespace

class TstCamera : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QStringList started_;

    void useFakeCameras() {
        started_.clear();
        // The lambda captures this, so every capture the dialog creates appends to started_.
        setVideoCaptureFactory([this] { return std::make_unique<FakeCapture>(&started_); });
    }

private slots:
    // Set once before any dialog exists, so snapshotFolder() lies inside the temporary directory.
    void initTestCase() { qputenv("VADU_HOME", home_.path().toLocal8Bit()); }
    void cleanup() {
        // An empty factory means no camera, which noCamera() relies on.
        setVideoCaptureFactory({});
        Clock::setFixed(QDateTime());
    }

    void noCamera() {
        setVideoCaptureFactory({});
        ScriptedMessages msgs;
        TPub_VideoCapDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("拍照"));
        QCOMPARE(dialog.devicesMenu()->title(), QStringLiteral("请您选择您的视频设备"));
        dialog.show();
        // "n" stands for no photo until a snapshot is taken.
        QCOMPARE(dialog.PhotoFile(), QStringLiteral("n"));
        // "确定" keeps asking for a snapshot.
        button(&dialog, QStringLiteral("确定"))->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请按快照"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("提示信息"));
        QVERIFY(dialog.isVisible());
        // A snapshot without a picture still names its file; the caller's load then fails.
        Clock::setFixed(at(1));
        button(&dialog, QStringLiteral("快照"))->click();
        // The name is the fixed time down to the millisecond, so at(1) ends it in 001.
        QCOMPARE(dialog.PhotoFile(),
                 TPub_VideoCapDlg::snapshotFolder() + QStringLiteral("/20261212134506001.jpg"));
        button(&dialog, QStringLiteral("确定"))->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The name follows the server's time (the clock's offset), not the workstation's.
    void snapshotNamedByTheServerTime() {
        useFakeCameras();
        // Three years ahead, so the date prefix can never match the workstation's own date.
        const QDateTime server = QDateTime::currentDateTime().addYears(3);
        Clock::sync(server);
        TPub_VideoCapDlg dialog;
        dialog.show();
        button(&dialog, QStringLiteral("快照"))->click();
        const QString name = QFileInfo(dialog.PhotoFile()).fileName();
        QVERIFY2(name.startsWith(server.toString(QStringLiteral("yyyyMMdd"))), qPrintable(name));
    }

    void deviceMenuAndSnapshots() {
        useFakeCameras();
        TPub_VideoCapDlg dialog;
        const QList<QAction*> items = dialog.devicesMenu()->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1]->text(), QStringLiteral("Integrated Camera"));
        QCOMPARE(items[1]->data().toInt(), 1);
        // Constructing the dialog already starts device 0, before show().
        QCOMPARE(started_, QStringList{"0"}); // the first device starts at once
        dialog.show();

        Clock::setFixed(at(789));
        button(&dialog, QStringLiteral("快照"))->click();
        const QString first = dialog.PhotoFile();
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("20261212134506789.jpg"));
        // A .bmp with the same stem is written next to the .jpg.
        QVERIFY(QFileInfo::exists(TPub_VideoCapDlg::snapshotFolder() +
                                  QStringLiteral("/20261212134506789.bmp")));
        // Snapshots are members' personal data: owner-only.
        for (const QString& f :
             {first, TPub_VideoCapDlg::snapshotFolder() + QStringLiteral("/20261212134506789.bmp")})
            QCOMPARE(QFile::permissions(f) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QImage saved(first);
        QCOMPARE(saved.size(), QSize(64, 48));
        // Red, so camera 0 took it.
        QVERIFY(qRed(saved.pixel(10, 10)) > 200);
        QVERIFY(!dialog.snapshotImage()->pixmap().isNull());

        // Another camera: the preview restarts on it, the snapshot taken stays.
        items[1]->trigger();
        // The action's data (1) is the index passed to start().
        QCOMPARE(started_, (QStringList{"0", "1"}));
        QCOMPARE(dialog.PhotoFile(), first);

        // A snapshot in the same millisecond overwrites the first; a later one adds files.
        button(&dialog, QStringLiteral("快照"))->click();
        QCOMPARE(dialog.PhotoFile(), first);
        // Same name but now blue, so camera 1's frame replaced the first file.
        QVERIFY(qBlue(QImage(first).pixel(10, 10)) > 200);
        Clock::setFixed(at(790));
        button(&dialog, QStringLiteral("快照"))->click();
        QVERIFY(dialog.PhotoFile() != first);
        QVERIFY(QFileInfo::exists(first));

        // Esc after a snapshot keeps its path.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // Unlike cancel, Escape keeps the last snapshot's path rather than resetting it to "n".
        QCOMPARE(QFileInfo(dialog.PhotoFile()).fileName(), QStringLiteral("20261212134506790.jpg"));
    }

    void cancelGivesNo() {
        useFakeCameras();
        TPub_VideoCapDlg dialog;
        dialog.show();
        button(&dialog, QStringLiteral("快照"))->click();
        QVERIFY(dialog.PhotoFile() != QLatin1String("n"));
        button(&dialog, QStringLiteral("取消"))->click();
        // Cancel drops a snapshot already taken and resets the result to "n".
        QCOMPARE(dialog.PhotoFile(), QStringLiteral("n"));
    }

    void takePhotoHandsBackTheJpeg() {
        useFakeCameras();
        // TakePhoto() blocks in the dialog's modal loop; the timer fires inside that loop, finds
        // the modal dialog and clicks snapshot and then confirm.
        QTimer::singleShot(50, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            button(dialog, QStringLiteral("快照"))->click();
            button(dialog, QStringLiteral("确定"))->click();
        });
        // The clock is not fixed here (cleanup reset it), so the name comes from the current time.
        const QString photo = TakePhoto();
        QVERIFY(photo.endsWith(QLatin1String(".jpg")));
        QVERIFY(!QImage(photo).isNull());
    }
};

QTEST_MAIN(TstCamera)
#include "tst_camera.moc"
