/*
 * Runs fingerprint enrolment on the member page's fingerprint tab and saves the reader's image as
 * a file named by the card number. The enrol button starts a two-press enrolment on the reader.
 * The reader's signals then move the tab through its two capture panels: step_ says which panel a
 * received image or quality report belongs to. enrolling_ keeps the tab from reacting to reader
 * signals it did not start. On a successful enrolment the image is written to a file that is first
 * created owner-only, and the page is told through enrolled() which HY_Photo column the file is
 * for.
 */
#include "members/pages/FingerprintTab.h"

#include "db/OwnerOnlyFile.h"
#include "db/ProgramFolder.h"
#include "devices/fingerprint/FingerprintDevice.h"
#include "framework/MessageBox.h"
#include "framework/pages/PictureSlot.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vadu::members {

CapturePanel::CapturePanel(QWidget* parent) : QWidget(parent) {
    setFixedSize(152, 200);
}

void CapturePanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

// The image is rebuilt only when its size no longer matches the widget. After clearImage() the
// null image has size 0×0, so the next draw gets a fresh white 152×200 canvas. Later draws keep
// painting over what is already there.
QImage& CapturePanel::canvas() {
    if (image_.size() != size()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    return image_;
}

void CapturePanel::drawReceivedImage() {
    QPainter painter(&canvas());
    devices::fingerprintDevice().PrintImageAt(painter, QRect(QPoint(0, 0), size()));
    update();
}

void CapturePanel::drawRejectCross() {
    QPainter painter(&canvas());
    painter.setPen(QPen(Qt::red, 2));
    // The last pixel index is used so that each diagonal ends inside the area, for example at 151
    // across a 152-pixel width.
    const int w = width() - 1, h = height() - 1;
    painter.drawLine(0, 0, w, h);
    painter.drawLine(w, 0, 0, h);
    update();
}

void CapturePanel::clearImage() {
    image_ = QImage();
    update();
}

void CapturePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The area is filled white first, so a cleared panel shows as empty with its border and
    // caption.
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull())
        painter.drawImage(0, 0, image_);
    painter.setPen(Qt::gray);
    // The rectangle is shrunk by one pixel so the right and bottom border lines fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!caption_.isEmpty()) {
        painter.setPen(Qt::darkBlue);
        painter.drawText(rect().adjusted(0, 0, 0, -8), Qt::AlignHCenter | Qt::AlignBottom,
                         caption_);
    }
}

QString fingerprintImageFile(const QString& cardCode, int which) {
    // The photo folder of the program folder, not the executable's.
    const QString folder = programPath(QStringLiteral("photo"));
    QDir().mkpath(folder);
    // The card number names the file: characters that would leave the folder are replaced.
    QString name = cardCode;
    // Example: "../x" becomes ".._x" here, then "_._x" below, giving the file "_._xOne.jpg".
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 32)
            c = QLatin1Char('_');
    // Only the first character is replaced. That is enough to stop the name from being "." or
    // "..", or from starting with a dot.
    if (name.startsWith(QLatin1Char('.')))
        name.replace(0, 1, QLatin1Char('_'));
    // Any `which` other than 1 gives "Two.jpg".
    return folder + QLatin1Char('/') + name +
           (which == 1 ? QStringLiteral("One.jpg") : QStringLiteral("Two.jpg"));
}

FingerprintTab::FingerprintTab(Hooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    auto* layout = new QHBoxLayout(this);
    auto captureGroup = [this](const QString& title, CapturePanel*& panel, const char* name) {
        auto* group = new QGroupBox(title, this);
        panel = new CapturePanel(group);
        panel->setObjectName(QString::fromLatin1(name));
        (new QVBoxLayout(group))->addWidget(panel, 0, Qt::AlignCenter);
        // Both capture areas stay hidden until an enrolment starts in btnZWAddClick.
        group->hide();
        return group;
    };
    group1_ = captureGroup(QStringLiteral("采集区一"), panel1_, "pnlZW1");
    group2_ = captureGroup(QStringLiteral("采集区二"), panel2_, "pnlZW2");

    auto* enrolGroup = new QGroupBox(QStringLiteral("登记区"), this);
    auto* enrolBox = new QVBoxLayout(enrolGroup);
    enrol_ = new QPushButton(QStringLiteral("登记指纹"), enrolGroup);
    enrol_->setObjectName(QStringLiteral("btnZWAdd"));
    first_ = new QRadioButton(QStringLiteral("指纹一"), enrolGroup);
    second_ = new QRadioButton(QStringLiteral("指纹二"), enrolGroup);
    // The ticked choice decides which picture is shown and which column and file a successful
    // enrolment goes to.
    first_->setChecked(true);
    shape1_ = new QPushButton(enrolGroup);
    shape1_->setObjectName(QStringLiteral("btnShape1"));
    shape2_ = new QPushButton(enrolGroup);
    shape2_->setObjectName(QStringLiteral("btnShape2"));
    shape1_->hide();
    shape2_->hide();
    enrolBox->addWidget(enrol_);
    enrolBox->addWidget(first_);
    enrolBox->addWidget(second_);
    enrolBox->addWidget(shape1_);
    enrolBox->addWidget(shape2_);
    enrolBox->addStretch(1);
    connect(enrol_, &QPushButton::clicked, this, &FingerprintTab::btnZWAddClick);
    connect(first_, &QRadioButton::clicked, this, &FingerprintTab::EdtZhiWenTypeClick);
    connect(second_, &QRadioButton::clicked, this, &FingerprintTab::EdtZhiWenTypeClick);

    auto* printGroup = new QGroupBox(QStringLiteral("指印区"), this);
    auto* printBox = new QHBoxLayout(printGroup);
    auto picture = [printGroup](const char* name) {
        auto* p = new framework::PictureSlot(QString(), printGroup);
        p->setObjectName(QString::fromLatin1(name));
        p->setFixedSize(152, 200);
        return p;
    };
    picture1_ = picture("imgZhiWen1");
    picture2_ = picture("imgZhiWen2");
    // Only the first fingerprint's picture shows at first, matching the preset choice of 指纹一.
    picture2_->hide();
    printBox->addWidget(picture1_);
    printBox->addWidget(picture2_);

    for (QWidget* group : {static_cast<QWidget*>(group1_), static_cast<QWidget*>(group2_),
                           static_cast<QWidget*>(enrolGroup), static_cast<QWidget*>(printGroup)})
        layout->addWidget(group, 0, Qt::AlignTop);
    layout->addStretch(1);

    // These connections are made for every tab. Each handler therefore checks enrolling_ before
    // acting on a signal.
    devices::FingerprintDevice& device = devices::fingerprintDevice();
    connect(&device, &devices::FingerprintDevice::FeatureInfo, this,
            &FingerprintTab::ZKFpEngFeatureInfo);
    connect(&device, &devices::FingerprintDevice::ImageReceived, this,
            &FingerprintTab::ZKFpEngImageReceived);
    connect(&device, &devices::FingerprintDevice::Enroll, this, &FingerprintTab::ZKFpEngEnroll);
}

void FingerprintTab::startEngine(const QString& reader) {
    reader_ = reader;
    // Any other reader setting leaves the engine unstarted. btnZWAddClick then refuses to enrol
    // and points to setting 200120.
    if (reader_ != QLatin1String("1") && reader_ != QLatin1String("2"))
        return;
    picture1_->show();
    picture2_->hide();
    devices::FingerprintDevice& device = devices::fingerprintDevice();
    device.SetupSensor();
    device.SetupOption(false);
    if (device.InitEngine() != 0)
        ShowInfoMsg(QStringLiteral("指纹仪初始化失败!"));
}

// Switching fingerprints drops any capture areas on display and shows only the picture of the
// chosen one.
void FingerprintTab::EdtZhiWenTypeClick() {
    ResetCaptureAreas();
    picture1_->setVisible(first_->isChecked());
    picture2_->setVisible(!first_->isChecked());
}

void FingerprintTab::ResetCaptureAreas() {
    panel1_->setCaption(QString());
    panel2_->setCaption(QString());
    group1_->hide();
    group2_->hide();
}

void FingerprintTab::btnZWAddClick() {
    // Nothing happens unless the member is being added or edited.
    if (!hooks_.editing())
        return;
    if (reader_ != QLatin1String("1") && reader_ != QLatin1String("2")) {
        ShowInfoMsg(QStringLiteral("请在系统参数界面配置【200120】参数"));
        return;
    }
    ResetCaptureAreas();
    panel1_->clearImage();
    panel2_->clearImage();
    group1_->show();
    group2_->show();
    step_ = 1;
    panel1_->setCaption(QStringLiteral("请按指纹..."));
    devices::FingerprintDevice& device = devices::fingerprintDevice();
    // Any enrolment still running is cancelled before a new one of two presses begins. enrolling_
    // is set last, after the device has been told to begin.
    device.CancelEnroll();
    device.setEnrollCount(2);
    device.BeginEnroll();
    enrolling_ = true;
}

void FingerprintTab::setStatus(QPushButton* button, bool good, const QString& text) {
    button->setText(text);
    button->setStyleSheet(good ? QStringLiteral("background-color: #2e9b3e; color: white;")
                               : QStringLiteral("background-color: #d23b32; color: white;"));
}

void FingerprintTab::ZKFpEngFeatureInfo(int quality) {
    if (!enrolling_)
        return;
    if (step_ == 1) {
        // A quality of 0 counts as a good press. On the first press a good one moves to step 2. A
        // bad one draws the cross and asks again, staying at step 1.
        if (quality == 0) {
            setStatus(shape1_, true, QStringLiteral("合格"));
            step_ = 2;
            panel2_->setCaption(QStringLiteral("请按指纹..."));
        } else {
            setStatus(shape1_, false, QStringLiteral("不合格"));
            panel1_->drawRejectCross();
            panel1_->setCaption(QStringLiteral("请按指纹..."));
        }
        return;
    }
    // In step 2 only a bad quality is marked here. The final verdict on the second press comes
    // from ZKFpEngEnroll.
    shape2_->show();
    if (quality != 0) {
        setStatus(shape2_, false, QStringLiteral("不合格"));
        panel2_->drawRejectCross();
    }
}

void FingerprintTab::ZKFpEngImageReceived(bool) {
    if (!enrolling_)
        return;
    (step_ == 1 ? panel1_ : panel2_)->drawReceivedImage();
}

void FingerprintTab::ZKFpEngEnroll(bool actionResult, const QString&) {
    if (!enrolling_)
        return;
    // The enrolment ends here, whether it succeeded or not. Later reader signals are ignored until
    // the button is pressed again.
    enrolling_ = false;
    if (actionResult) {
        setStatus(shape2_, true, QStringLiteral("比对成功,是否保存?"));
        // A successful enrolment puts the member into edit if it was not already, so the new image
        // can be stored at save.
        if (!hooks_.editing())
            hooks_.startEdit();
        const int which = first_->isChecked() ? 1 : 2;
        const QString file = fingerprintImageFile(hooks_.cardCode(), which);
        // The image is a member's personal data: the file is created owner-only first, and
        // the device writes into it.
        if (db::createOwnerOnlyFile(file) && devices::fingerprintDevice().SaveJPG(file)) {
            emit enrolled(which == 1 ? QStringLiteral("ZhiWen1") : QStringLiteral("ZhiWen2"), file);
        } else {
            // A file that was created but not filled is removed, so no partial image is left
            // behind.
            QFile::remove(file);
            ShowInfoMsg(QStringLiteral("指纹图像保存失败: ") + file);
        }
    } else {
        setStatus(shape2_, false, QStringLiteral("比对不成功,是否重试?"));
    }
    shape2_->setFocus();
}

} // namespace vadu::members
