/*
 * Builds the title rows of document and record screens. Each builder creates labels and buttons
 * parented to the given panel and lays them out in a new QHBoxLayout that it does not install. It
 * then returns the layout together with the widgets a page fills in later. The document strip also
 * carries a hidden stamp, drawn into a pixmap, and a named back button.
 */
#include "framework/pages/DocumentTitleStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace vadu::framework {

QPixmap auditStampPixmap() {
    // The canvas is transparent and its origin moved to the centre (43, 28), so the rotation turns
    // the stamp about its middle.
    QPixmap pixmap(86, 56);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 30, 30, 220);
    p.translate(43, 28);
    p.rotate(-12);
    p.setPen(QPen(red, 3));
    // A thick outer frame and a thin inner one, 5 pixels apart on each side, with the text centred
    // in the inner one.
    p.drawRoundedRect(QRectF(-38, -20, 76, 40), 8, 8);
    p.setPen(QPen(red, 1));
    p.drawRoundedRect(QRectF(-33, -15, 66, 30), 5, 5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(QRectF(-33, -15, 66, 30), Qt::AlignCenter, QStringLiteral("已审核"));
    return pixmap;
}

DocumentTitleStrip buildDocumentTitleStrip(QWidget* panel, const QString& title) {
    DocumentTitleStrip strip;
    // The layout has no parent here; the caller must add it to a layout, which then owns it.
    strip.layout = new QHBoxLayout;
    auto* caption = new QLabel(title, panel);
    QFont big = caption->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    caption->setFont(big);
    strip.layout->addWidget(caption);
    strip.layout->addSpacing(24);
    const QString captions[4] = {QStringLiteral("登记时间:"), QStringLiteral("登记用户:"),
                                 QStringLiteral("审核用户:"), QStringLiteral("审核时间:")};
    for (int i = 0; i < 4; ++i) {
        strip.layout->addWidget(new QLabel(captions[i], panel));
        // Each value label keeps its caption's index, so a page fills the i-th caption by writing
        // values[i].
        strip.values[i] = new QLabel(panel);
        strip.values[i]->setTextFormat(Qt::PlainText); // stored user ids and times
        // Room for a time, or for a login id.
        strip.values[i]->setMinimumWidth(i == 0 || i == 3 ? 140 : 60);
        strip.values[i]->setStyleSheet(QStringLiteral("color:#1f4e9c"));
        strip.layout->addWidget(strip.values[i]);
    }
    strip.layout->addStretch(1);
    strip.stamp = new QLabel(panel);
    strip.stamp->setObjectName(QStringLiteral("GImg"));
    strip.stamp->setPixmap(auditStampPixmap());
    // The stamp starts hidden; its object name lets it be found by name.
    strip.stamp->hide();
    strip.layout->addWidget(strip.stamp);
    strip.back = new QPushButton(QStringLiteral("返回"), panel);
    strip.back->setObjectName(QStringLiteral("btnBack"));
    // With autoDefault off, Enter in a dialog does not press the back button.
    strip.back->setAutoDefault(false);
    strip.layout->addWidget(strip.back);
    return strip;
}

RecordTitleStrip buildRecordTitleStrip(QWidget* panel, const QString& title) {
    RecordTitleStrip strip;
    strip.layout = new QHBoxLayout;
    strip.back = new QToolButton(panel);
    strip.back->setArrowType(Qt::LeftArrow);
    strip.back->setToolTip(QStringLiteral("返回"));
    auto* heading = new QLabel(title, panel);
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    heading->setFont(f);
    strip.created = new QLabel(panel);
    strip.createUser = new QLabel(panel);
    strip.createUser->setTextFormat(Qt::PlainText); // a stored user id
    strip.layout->addWidget(strip.back);
    strip.layout->addWidget(heading);
    // The stretch pushes the creation captions and values to the right, leaving the back arrow and
    // heading at the left.
    strip.layout->addStretch();
    strip.layout->addWidget(new QLabel(QStringLiteral("登记时间:"), panel));
    strip.layout->addWidget(strip.created);
    strip.layout->addSpacing(16);
    strip.layout->addWidget(new QLabel(QStringLiteral("登记用户:"), panel));
    strip.layout->addWidget(strip.createUser);
    return strip;
}

} // namespace vadu::framework
