/*
 * Builds, places and paints the small new-reminder notifier, and plays its sound. The constructor
 * makes a fixed 180×116 frameless, always-on-top tool-tip window: an empty bold green title over a
 * red count line. popUp places it at the bottom right of the primary screen, shows it without
 * taking focus and schedules close after kTimeoutMs. Because WA_DeleteOnClose is set, either that
 * close or a click's close deletes it. playReminderSound keeps one sound effect for the whole
 * application.
 */
#include "shell/reminders/ReminderPopup.h"

#include "db/ProgramFolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QLabel>
#include <QMediaDevices>
#include <QPainter>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace vadu::shell {

ReminderPopup::ReminderPopup(int count, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("ReminderPopup");
    // With this flag, close() from the timer or from a click also deletes the widget, so callers
    // must not keep the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 14);
    title_ = new QLabel(QString(), this);
    QFont tf = title_->font();
    tf.setPointSize(12);
    tf.setBold(true);
    title_->setFont(tf);
    title_->setStyleSheet("color: green;");
    column->addWidget(title_);
    text_ = new QLabel(QStringLiteral("有%1条新的提醒事项").arg(count), this);
    QFont xf = text_->font();
    xf.setPointSize(10);
    text_->setFont(xf);
    text_->setStyleSheet("color: red;");
    text_->setAlignment(Qt::AlignCenter);
    column->addWidget(text_, 1);
    setFixedSize(180, 116);
}

QString ReminderPopup::text() const {
    return text_->text();
}

void ReminderPopup::popUp() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel column. With an area right of 1919 and a width of 180,
        // x = 1919 - 180 - 8 = 1731, leaving an 8-pixel gap.
        move(area.right() - width() - 8, area.bottom() - height() - 8);
    }
    show();
    // Passing this as the context drops the pending close if a click has already deleted the
    // popup.
    QTimer::singleShot(kTimeoutMs, this, &QWidget::close);
}

void ReminderPopup::mousePressEvent(QMouseEvent*) {
    close();
}

void ReminderPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor("#fdfefe"));
    g.setColorAt(1, QColor("#d9e7f7"));
    p.fillRect(rect(), g);
    p.setPen(QColor("#6d93c8"));
    // Shrinking by one pixel keeps the frame's right and bottom lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.fillRect(QRect(1, 1, width() - 2, 4), QColor("#3b6fb6"));
}

void playReminderSound() {
    const QString path = programPath(QStringLiteral("TooL/MsgSound.wav"));
    if (!QFile::exists(path) || QMediaDevices::audioOutputs().isEmpty())
        return;
    // The effect is made once, parented to qApp, and its source is set from the first call's path.
    // The file and device checks still run on every call.
    static QSoundEffect* effect = nullptr;
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

} // namespace vadu::shell
