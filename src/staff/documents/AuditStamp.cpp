/*
 * Paints the audit stamp into a transparent 86×56 pixmap. It draws two nested red rounded frames,
 * a thick outer one and a thin inner one, with bold 18-pixel text in between, all turned 12
 * degrees counter-clockwise about the centre.
 */
#include "staff/documents/AuditStamp.h"

#include <QPainter>

namespace vadu::staff {

QPixmap auditStampPixmap() {
    QPixmap pixmap(86, 56);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 30, 30, 220);
    // Moving the origin to the centre (43, 28) makes the rotation turn about the middle. The outer
    // frame then spans -38..38 by -20..20, which leaves a margin for the pen and the rotated
    // corners.
    p.translate(43, 28);
    p.rotate(-12);
    p.setPen(QPen(red, 3));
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

} // namespace vadu::staff
