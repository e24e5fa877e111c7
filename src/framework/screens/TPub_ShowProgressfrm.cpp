#include "framework/screens/TPub_ShowProgressfrm.h"

#include "framework/screens/TBaseDialog_frm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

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

void TPub_ShowProgressfrm::showNow() {
    adjustSize();
    centreOnParent(this);
    show();
    raise();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vadu
