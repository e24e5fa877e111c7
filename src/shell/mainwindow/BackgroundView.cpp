/*
 * Paints the main window's background: a loaded picture stretched over the whole widget, or a
 * vertical gradient from a light to a darker blue when no picture has been loaded.
 */
#include "shell/mainwindow/BackgroundView.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

namespace vadu::shell {

BackgroundView::BackgroundView(QWidget* parent) : QWidget(parent) {
    setObjectName("imgMain");
}

bool BackgroundView::loadPicture(const QString& path) {
    if (!QFile::exists(path))
        return false;
    QPixmap pm;
    if (!pm.load(path))
        return false;
    // The picture is replaced only after a successful load, so a failed load keeps the previous
    // one.
    picture_ = pm;
    update();
    return true;
}

void BackgroundView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture fills rect() exactly, so its aspect ratio follows the widget's.
        p.drawPixmap(rect(), picture_);
        return;
    }
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor("#eaf1fa"));
    g.setColorAt(1, QColor("#c7d9ef"));
    p.fillRect(rect(), g);
}

} // namespace vadu::shell
