#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vadu::framework {
class PictureSlot;
}

namespace vadu::members {

// A capture area: the last image the reader drew into it, a red cross over a refused press,
// and a caption ("请按指纹...").
class CapturePanel : public QWidget {
    Q_OBJECT
public:
    explicit CapturePanel(QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    const QImage& image() const { return image_; }
    // Draws the reader's last image over the whole area.
    void drawReceivedImage();
    // Red diagonals corner to corner: the press was refused.
    void drawRejectCross();
    void clearImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage& canvas();
    QImage image_;
    QString caption_;
};

// The fingerprint tab of a member page: two presses of a finger make one fingerprint, enrolled
// as 指纹一 or 指纹二 on the workstation's reader. A successful enrolment saves the reader's
// image as a JPEG in the program folder's photo folder and hands the file to the page, which
// stores it with the member at save.
class FingerprintTab : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> editing;     // the member is being added or edited
        std::function<void()> startEdit;   // puts the member row into edit
        std::function<QString()> cardCode; // the card number shown
    };
    FingerprintTab(Hooks hooks, QWidget* parent = nullptr);

    // Sys_iniSet 200120 as read at page show: "1" or "2" starts the reader's engine.
    void startEngine(const QString& reader);
    const QString& reader() const { return reader_; }
    int captureStep() const { return step_; }
    framework::PictureSlot* picture(int which) const { return which == 1 ? picture1_ : picture2_; }
    CapturePanel* capturePanel(int which) const { return which == 1 ? panel1_ : panel2_; }
    QGroupBox* captureGroup(int which) const { return which == 1 ? group1_ : group2_; }
    QPushButton* statusButton(int which) const { return which == 1 ? shape1_ : shape2_; }
    QRadioButton* choice(int which) const { return which == 1 ? first_ : second_; }
    QPushButton* enrolButton() const { return enrol_; }

    void btnZWAddClick();
    void EdtZhiWenTypeClick();
    void ResetCaptureAreas();

signals:
    // A fingerprint was enrolled: its image file, for the HY_Photo column `column`.
    void enrolled(const QString& column, const QString& file);

private:
    void ZKFpEngFeatureInfo(int quality);
    void ZKFpEngImageReceived(bool imageValid);
    void ZKFpEngEnroll(bool actionResult, const QString& templateText);
    void setStatus(QPushButton* button, bool good, const QString& text);

    Hooks hooks_;
    QString reader_;
    int step_ = 1;
    bool enrolling_ = false; // this page began the running enrolment
    QGroupBox* group1_ = nullptr;
    QGroupBox* group2_ = nullptr;
    CapturePanel* panel1_ = nullptr;
    CapturePanel* panel2_ = nullptr;
    QPushButton* enrol_ = nullptr;
    QRadioButton* first_ = nullptr;
    QRadioButton* second_ = nullptr;
    QPushButton* shape1_ = nullptr;
    QPushButton* shape2_ = nullptr;
    framework::PictureSlot* picture1_ = nullptr;
    framework::PictureSlot* picture2_ = nullptr;
};

// The file a fingerprint image of the card is saved to: the program folder's photo folder,
// named by the card number and "One.jpg" or "Two.jpg".
QString fingerprintImageFile(const QString& cardCode, int which);

} // namespace vadu::members
