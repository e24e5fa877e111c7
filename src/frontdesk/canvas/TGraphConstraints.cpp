/*
 * Holds the area objects must stay within and clamps points and drag offsets into it. Changing the
 * area calls OnChange only when the rectangle actually differs. ClampOffset measures against
 * MovingRect, which the caller must set before each call.
 */
#include "frontdesk/canvas/TGraphConstraints.h"

namespace vadu::canvas {

void TGraphConstraints::SetArea(const TRect& r) {
    if (r == area_)
        return;
    area_ = r;
    if (OnChange)
        OnChange();
}

bool TGraphConstraints::ContainsPoints(const TPoints& pts) const {
    for (const QPoint& p : pts)
        if (!area_.Contains(p))
            return false;
    return true;
}

bool TGraphConstraints::ClampPoint(QPoint& p) const {
    const QPoint old = p;
    p.setX(std::max(p.x(), area_.Left));
    p.setX(std::min(p.x(), area_.Right));
    p.setY(std::max(p.y(), area_.Top));
    p.setY(std::min(p.y(), area_.Bottom));
    return p == old;
}

bool TGraphConstraints::ClampOffset(int& dx, int& dy, uint8_t flags) const {
    const TRect& m = MovingRect;
    // Each flagged edge of MovingRect is limited separately. For example, with MovingRect.Left 10,
    // area Left 0, dx -15 and edgeLeft set, dx becomes -10.
    if ((flags & edgeLeft) && m.Left + dx < area_.Left)
        dx = area_.Left - m.Left;
    if ((flags & edgeTop) && m.Top + dy < area_.Top)
        dy = area_.Top - m.Top;
    if ((flags & edgeRight) && m.Right + dx > area_.Right)
        dx = area_.Right - m.Right;
    if ((flags & edgeBottom) && m.Bottom + dy > area_.Bottom)
        dy = area_.Bottom - m.Bottom;
    return dx != 0 || dy != 0;
}

} // namespace vadu::canvas
