#pragma once

#include "frontdesk/canvas/GraphTypes.h"

#include <functional>

// The rectangle within which objects may be placed and moved, and the clamping of points and
// drag offsets into it.
namespace vadu::canvas {

class TGraphConstraints {
public:
    int MinLeft() const { return area_.Left; }
    int MinTop() const { return area_.Top; }
    int MaxRight() const { return area_.Right; }
    int MaxBottom() const { return area_.Bottom; }
    void SetMinLeft(int v) { SetArea({v, area_.Top, area_.Right, area_.Bottom}); }
    void SetMinTop(int v) { SetArea({area_.Left, v, area_.Right, area_.Bottom}); }
    void SetMaxRight(int v) { SetArea({area_.Left, area_.Top, v, area_.Bottom}); }
    void SetMaxBottom(int v) { SetArea({area_.Left, area_.Top, area_.Right, v}); }
    const TRect& Area() const { return area_; }
    void SetArea(const TRect& r);
    void Assign(const TGraphConstraints& other) { SetArea(other.area_); }

    // Bounds of the objects about to move, set by the canvas before a drag step or a key.
    TRect MovingRect;

    bool ContainsPoints(const TPoints& pts) const;
    bool ContainsPoint(QPoint p) const { return area_.Contains(p); }
    bool ClampPoint(QPoint& p) const;
    bool ClampOffset(int& dx, int& dy, uint8_t flags) const;

    std::function<void()> OnChange; // the canvas recalculates its ranges and repaints

private:
    TRect area_{0, 0, 65535, 65535};
};

} // namespace vadu::canvas
