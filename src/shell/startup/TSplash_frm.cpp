/*
 * Builds the splash window. The picture is painted once into an in-memory image while the
 * constructor runs, and each paint event only copies that image onto the window. showNow puts the
 * window on screen, then forces a paint and one pass of the event loop before it returns, so the
 * splash is visible while the caller carries on with blocking start-up work. drawPicture is static
 * and works only from the size it is given, so it can be called without a window.
 */
#include "shell/startup/TSplash_frm.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

namespace vadu::shell {

namespace {
// The window and the picture share this size, so the drawImage in paintEvent copies the image one
// to one, without scaling.
constexpr int kWidth = 914;
constexpr int kHeight = 633;
} // namespace

// picture_ is drawn in the initializer list, before the body runs, so the window owns a finished
// image before it can be shown.
TSplash_frm::TSplash_frm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      picture_(drawPicture(QSize(kWidth, kHeight))) {
    setObjectName(QStringLiteral("TSplash_frm"));
    setFixedSize(kWidth, kHeight);
    // Centres the window on the primary screen's available area. Example for a 1920 x 1040 area:
    // its centre (959, 519) minus the window's rect centre (456, 316) puts the top-left at (503,
    // 203). With no primary screen the window keeps the position Qt gives it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplash_frm::showNow() {
    show();
    raise();
    // repaint paints at once instead of queueing the way update does, and processEvents lets the
    // window system map and show the window before control goes back to start-up code.
    repaint();
    QApplication::processEvents();
}

void TSplash_frm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Smooth scaling only has an effect if the widget and the image ever differ in size; at the
    // fixed size the copy is pixel for pixel.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
}

QImage TSplash_frm::drawPicture(const QSize& size) {
    // RGB32 has no alpha channel. The sky gradient fills every pixel first, so none of the image's
    // uninitialised memory shows.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0.0, QColor(0x0b, 0x2a, 0x4a));
    sky.setColorAt(0.55, QColor(0x12, 0x4e, 0x78));
    sky.setColorAt(1.0, QColor(0x1c, 0x7c, 0x8c));
    p.fillRect(image.rect(), sky);

    // Soft light behind the emblem.
    QRadialGradient glow(QPointF(w * 0.76, h * 0.40), h * 0.55);
    // The glow has the same centre as the emblem, (694.6, 253.2) at the default size. It fades
    // from white at alpha 70 to transparent at a radius of h * 0.55, about 348 px.
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // Sweeping bands in the lower part.
    for (int i = 0; i < 4; ++i) {
        QPainterPath band;
        // The four bands start at 70%, 76%, 82% and 88% of the height. Each is filled down to the
        // bottom edge, so they overlap, and each pass brightens the lower area more (alpha 14, 20,
        // 26, 32).
        const qreal y = h * (0.70 + i * 0.06);
        band.moveTo(0, y);
        band.cubicTo(w * 0.3, y - h * 0.12, w * 0.6, y + h * 0.10, w, y - h * 0.06);
        band.lineTo(w, h);
        band.lineTo(0, h);
        band.closeSubpath();
        p.fillPath(band, QColor(255, 255, 255, 14 + i * 6));
    }

    // Emblem: a dumbbell.
    p.save();
    // The emblem's coordinates are fixed pixels around this centre, turned 18 degrees
    // counter-clockwise. The save/restore pair keeps this transform away from the text drawn
    // below.
    p.translate(w * 0.76, h * 0.40);
    p.rotate(-18);
    const QColor steel(0xe8, 0xf1, 0xf6);
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(-130, -9, 260, 18), 9, 9);
    for (int side : {-1, 1}) {
        // The inner plates are centred at ±100 px and the outer ones at ±138 px. The outer plates
        // reach ±152 px, past the ends of the bar at ±130.
        p.drawRoundedRect(QRectF(side * 100 - 16, -62, 32, 124), 10, 10);
        p.drawRoundedRect(QRectF(side * 138 - 14, -46, 28, 92), 10, 10);
    }
    p.restore();

    // Name and title.
    QFont name(QStringLiteral("Noto Sans CJK SC"));
    // Font pixel sizes follow the height: at 633 px this gives 101 px for the name, 36 px for the
    // title and 17 px for the small lines.
    name.setPixelSize(int(h * 0.16));
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(w * 0.08, h * 0.18, w * 0.6, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("vadu"));
    QFont title(QStringLiteral("Noto Sans CJK SC"));
    title.setPixelSize(int(h * 0.058));
    p.setFont(title);
    p.setPen(QColor(0xdd, 0xee, 0xf7));
    p.drawText(QRectF(w * 0.08, h * 0.38, w * 0.6, h * 0.09), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("健身会所管理系统"));
    QFont small(QStringLiteral("Noto Sans CJK SC"));
    small.setPixelSize(int(h * 0.027));
    p.setFont(small);
    p.setPen(QColor(0xb8, 0xd4, 0xe4));
    p.drawText(QRectF(w * 0.08, h * 0.48, w * 0.6, h * 0.05), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("前台入场 · 会员储值 · 收银结账 · 商品库存 · 人事报表"));
    // This line still uses the small font and colour set above. Its box spans 84% of the width,
    // wider than the other text boxes, and sits near the bottom edge.
    p.drawText(QRectF(w * 0.08, h * 0.88, w * 0.84, h * 0.06), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("正在启动,请稍候……"));
    return image;
}

} // namespace vadu::shell
