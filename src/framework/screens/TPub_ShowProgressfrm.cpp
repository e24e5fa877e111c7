#include "framework/screens/TPub_ShowProgressfrm.h"

#include "framework/screens/TBaseDialog_frm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

namespace vadu {

TPub_ShowProgressfrm::TPub_ShowProgressfrm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TPub_ShowProgressfrm"));
    setWindowTitle(QStringLiteral("进度提示..."));
    setModal(false);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setStyleSheet(QStringLiteral("QFrame { background: #f4f6fb; border: 1px solid #5b7db1; }"
                                        "QLabel { border: none; }"));
    pnlProgress = new QLabel(frame);
    pnlProgress->setTextFormat(Qt::PlainText); // callers join names into the text
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    pnlProgress->setAlignment(Qt::AlignCenter);
    QFont font = pnlProgress->font();
    font.setPointSize(font.pointSize() + 2);
    font.setBold(true);
    pnlProgress->setFont(font);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 18, 24, 18);
    inner->addWidget(pnlProgress);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setMinimumSize(360, 90);
}

void TPub_ShowProgressfrm::setText(const QString& text) {
    pnlProgress->setText(text);
}

namespace {

// The events that keep windows painted: those of the window system and the posted ones,
// without the operator's input and without timers.
constexpr QEventLoop::ProcessEventsFlags kPaintOnly =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;

} // namespace

void TPub_ShowProgressfrm::showNow() {
    adjustSize();
    centreOnParent(this);
    show();
    raise();
    // The window system maps the window after a round trip; until then nothing it paints
    // reaches the screen.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 500)
        QApplication::processEvents(kPaintOnly, 20);
    repaint();
    QApplication::processEvents(kPaintOnly);
    sincePainted_.start();
}

void TPub_ShowProgressfrm::keepPainted(bool now) {
    constexpr qint64 kEveryMs = 100;
    if (!now && sincePainted_.isValid() && sincePainted_.elapsed() < kEveryMs)
        return;
    QApplication::processEvents(kPaintOnly);
    sincePainted_.start();
}

} // namespace vadu
