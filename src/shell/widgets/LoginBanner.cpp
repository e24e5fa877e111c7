/*
 * Paints the login banner entirely in paintEvent, at whatever size the widget currently has. It
 * draws a gradient, two faint arcs, a dumbbell on the left and two lines of text whose font sizes
 * follow the banner height. The height is fixed at construction, while the width is only a hint,
 * so the surrounding layout decides the width. paintDumbbell stands on its own and restores the
 * painter state it changes, so other painting code can call it.
 */
#include "shell/widgets/LoginBanner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vadu::shell {

void paintDumbbell(QPainter& p, const QPointF& c, double w, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Every part scales with w. At the banner's w = 56 the bar is 33.6 x 3.36 px, the inner plates
    // 6.72 x 22.4 px at ±16.8 px, and the outer plates 5.04 x 15.68 px at ±24.08 px, for about 53
    // px in all.
    const double bar = w * 0.06;
    p.drawRoundedRect(QRectF(c.x() - w * 0.30, c.y() - bar / 2, w * 0.60, bar), bar / 2, bar / 2);
    for (int side : {-1, 1}) {
        const double x = c.x() + side * w * 0.30;
        p.drawRoundedRect(QRectF(x - w * 0.06, c.y() - w * 0.20, w * 0.12, w * 0.40), w * 0.03,
                          w * 0.03);
        const double x2 = c.x() + side * w * 0.43;
        p.drawRoundedRect(QRectF(x2 - w * 0.045, c.y() - w * 0.14, w * 0.09, w * 0.28), w * 0.025,
                          w * 0.025);
    }
    p.restore();
}

LoginBanner::LoginBanner(const QString& title, QWidget* parent, int height)
    : QWidget(parent), title_(title), height_(height) {
    setFixedHeight(height);
}

QSize LoginBanner::sizeHint() const {
    return {400, height_};
}

void LoginBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = rect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor("#0f3d7a"));
    g.setColorAt(0.6, QColor("#1f6fbf"));
    g.setColorAt(1, QColor("#4aa3e8"));
    p.fillRect(r, g);
    // Soft arcs in the background.
    p.setPen(QPen(QColor(255, 255, 255, 28), 14));
    // Both circle centres lie outside the widget, one below it and one above, so only parts of
    // their outlines show as arcs.
    p.drawEllipse(QPointF(r.width() * 0.85, r.height() * 1.1), r.height() * 0.9, r.height() * 0.9);
    p.setPen(QPen(QColor(255, 255, 255, 18), 8));
    p.drawEllipse(QPointF(r.width() * 0.95, -r.height() * 0.2), r.height() * 0.7, r.height() * 0.7);

    paintDumbbell(p, QPointF(46, r.height() / 2), 56, QColor(255, 255, 255, 230));

    QFont big = font();
    // At the default 96 px height the name is 23 px and the title 14 px. The floors of 14 and 11
    // px take over below heights of about 58 and 73 px.
    big.setPixelSize(qMax(14, int(r.height() * 0.24)));
    big.setBold(true);
    p.setFont(big);
    p.setPen(Qt::white);
    // The name is aligned to the bottom of the upper 58% and the title starts at 62%, so the two
    // lines keep a gap at any height. Both begin to the right of the dumbbell, which ends near x =
    // 73.
    p.drawText(QRectF(86, 0, r.width() - 96, r.height() * 0.58), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("vadu 健身会所管理系统"));
    QFont small = font();
    small.setPixelSize(qMax(11, int(r.height() * 0.15)));
    p.setFont(small);
    p.setPen(QColor(220, 236, 252));
    p.drawText(QRectF(88, r.height() * 0.62, r.width() - 96, r.height() * 0.3),
               Qt::AlignLeft | Qt::AlignTop, title_);
}

} // namespace vadu::shell
