/*
 * Draws the avatar icons in code: a 48-pixel rounded square in one of kAvatarCount background
 * colours, with a white head circle and a body circle clipped to the square's outline.
 */
#include "admin/users/AvatarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vadu::admin {

QIcon avatarPicture(int index) {
    static const QColor backgrounds[kAvatarCount] = {
        QColor(0x4A, 0x90, 0xD9), QColor(0xE0, 0x6C, 0x75), QColor(0x5C, 0xB8, 0x5C),
        QColor(0xF0, 0xAD, 0x4E), QColor(0x8E, 0x6C, 0xC9), QColor(0x3F, 0xA7, 0xA7)};
    const int size = 48;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // An index outside 0 to 5 is clamped, so -3 draws picture 0 and 9 draws picture 5.
    p.setBrush(backgrounds[std::clamp(index, 0, kAvatarCount - 1)]);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 8, 8);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(size / 2.0, size * 0.38), size * 0.17, size * 0.17);
    QPainterPath body;
    // The body circle's centre lies near the bottom edge. Intersecting it with the frame cuts off
    // the part below the square and leaves the shoulders.
    body.addEllipse(QPointF(size / 2.0, size * 0.98), size * 0.32, size * 0.32);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 1, size - 2, size - 2), 8, 8);
    p.drawPath(body.intersected(frame));
    return QIcon(pixmap);
}

} // namespace vadu::admin
