/*
 * Tints a refused box's background and restores the application palette's base colour when the
 * mark goes; a property remembers the mark, so repeating the same state changes nothing.
 */
#include "framework/pickers/RefusedMark.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vadu::framework {

namespace {

const char* kMarkedProperty = "vaduRefused";

} // namespace

void markRefused(QWidget* box, bool refused) {
    if (!box || box->property(kMarkedProperty).toBool() == refused)
        return;
    box->setProperty(kMarkedProperty, refused);
    QPalette p = box->palette();
    p.setColor(QPalette::Base,
               refused ? QColor(255, 214, 214) : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
}

} // namespace vadu::framework
