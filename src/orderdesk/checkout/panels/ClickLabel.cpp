/*
 * Emits clicked after QLabel handles each mouse release.
 */
#include "orderdesk/checkout/panels/ClickLabel.h"

namespace vadu::orderdesk {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

} // namespace vadu::orderdesk
