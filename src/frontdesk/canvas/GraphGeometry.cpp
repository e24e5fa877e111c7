/*
 * Implements the integer geometry helpers: rounding and clamping, point-list transforms, rectangle
 * union and intersection, angles and distances, and the crossings of a line with outlines. A line
 * is given as a point plus an angle. CrossLines solves two such lines, and the polygon, polyline
 * and rectangle crossings run it on each edge and keep results inside the edge's bounds. Ellipses
 * are solved directly, and rounded rectangles mix the rectangle and ellipse results.
 */
#include "frontdesk/canvas/GraphGeometry.h"

#include <cmath>
#include <limits>

namespace vadu::canvas {

namespace {
constexpr double HalfPi = Pi / 2;

// Exact comparison works because DirectionAngle returns exactly ±HalfPi for points with equal x.
bool IsVertical(double angle) {
    return std::fabs(angle) == HalfPi;
}

// Rounds a computed coordinate; false when it is not a finite value within 32 bits.
bool RoundChecked(double v, int& out) {
    if (!std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    if (r < static_cast<double>(INT_MIN) || r > static_cast<double>(INT_MAX))
        return false;
    out = static_cast<int>(r);
    return true;
}
} // namespace

QString FormatMessage(const char* pattern, int value) {
    // Replaces every "%d" in the pattern, not just the first.
    return QString::fromLatin1(pattern).replace(QLatin1String("%d"), QString::number(value));
}

// In the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4. NaN
// gives 0.
int RoundToInt(double v) {
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(r);
}

// Rounds the 64-bit quotient half away from zero, then clamps to int. For 7*3/2: num 21, q 10, r
// 1; 2*1 >= 2, so the result is 11. For -7*3/2 the remainder is -1 and the signs differ, so -10
// becomes -11.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const int64_t num = static_cast<int64_t>(a) * b;
    int64_t q = num / c;
    const int64_t r = num % c;
    if (2 * std::llabs(r) >= std::llabs(static_cast<int64_t>(c)))
        q += ((num < 0) != (c < 0)) ? -1 : 1;
    if (q > INT_MAX)
        return INT_MAX;
    if (q < INT_MIN)
        return INT_MIN;
    return static_cast<int>(q);
}

bool ValueInRange(int v, int a, int b) {
    // The bounds may come in either order and both ends are included.
    return a <= b ? (v >= a && v <= b) : (v >= b && v <= a);
}

// Rotates each point about c with the rotation matrix, rounding each offset separately.
void TurnPoints(TPoints& pts, QPoint c, double angle) {
    const double a = WrapAngle(angle);
    const double cs = std::cos(a), sn = std::sin(a);
    for (QPoint& p : pts) {
        const double dx = p.x() - c.x(), dy = p.y() - c.y();
        p = QPoint(c.x() + RoundToInt(dx * cs - dy * sn), c.y() + RoundToInt(dx * sn + dy * cs));
    }
}

void MovePoints(TPoints& pts, int dx, int dy) {
    for (QPoint& p : pts)
        p += QPoint(dx, dy);
}

// Moves each point along the ray from c through it to factor times its distance. The direction
// runs from p to c and StepBackAlongAngle goes the opposite way, so the point stays on its own
// side of c.
void StretchPointsFromCenter(TPoints& pts, QPoint c, double factor) {
    for (QPoint& p : pts)
        p = StepBackAlongAngle(c, factor * PointDistance(p, c), DirectionAngle(p, c));
}

// A point level with ref on an axis is not moved along that axis.
void PushPointsOutward(TPoints& pts, int dx, int dy, QPoint ref) {
    for (QPoint& p : pts) {
        if (p.x() < ref.x())
            p.rx() -= dx;
        else if (p.x() > ref.x())
            p.rx() += dx;
        if (p.y() < ref.y())
            p.ry() -= dy;
        else if (p.y() > ref.y())
            p.ry() += dy;
    }
}

// The mean uses 64-bit sums so large coordinates cannot overflow, and the division truncates
// toward zero. An empty list gives (0,0).
QPoint PointsCentroid(const TPoints& pts) {
    if (pts.empty())
        return {};
    int64_t sx = 0, sy = 0;
    for (const QPoint& p : pts) {
        sx += p.x();
        sy += p.y();
    }
    const int64_t n = static_cast<int64_t>(pts.size());
    return QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

QPolygon ToPolygon(const TPoints& pts) {
    QPolygon poly(static_cast<int>(pts.size()));
    for (int i = 0; i < poly.size(); ++i)
        poly[i] = pts[i];
    return poly;
}

TRect PointsExtent(const TPoints& pts) {
    // An empty list returns InvertedRect unchanged.
    TRect r = InvertedRect;
    for (const QPoint& p : pts) {
        r.Left = std::min(r.Left, p.x());
        r.Top = std::min(r.Top, p.y());
        r.Right = std::max(r.Right, p.x());
        r.Bottom = std::max(r.Bottom, p.y());
    }
    return r;
}

// Ties keep the earliest point. An empty list returns -1 and leaves nearest untouched.
int ClosestPointIndex(const TPoints& pts, QPoint ref, QPoint& nearest) {
    int best = -1;
    double bestDist = 1.7e308;
    for (size_t i = 0; i < pts.size(); ++i) {
        const double d = PointDistance(pts[i], ref);
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0)
        nearest = pts[best];
    return best;
}

TRect SquareAroundPoint(QPoint p, int h) {
    return {p.x() - h, p.y() - h, p.x() + h, p.y() + h};
}

TRect RectFromCorners(QPoint a, QPoint b) {
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
            std::max(a.y(), b.y())};
}

void ExtendRect(TRect& r, const TRect& r2) {
    r.Left = std::min(r.Left, r2.Left);
    r.Top = std::min(r.Top, r2.Top);
    r.Right = std::max(r.Right, r2.Right);
    r.Bottom = std::max(r.Bottom, r2.Bottom);
}

// Disjoint rectangles leave r inverted; nothing normalises it.
void CommonRect(TRect& r, const TRect& r2) {
    r.Left = std::max(r.Left, r2.Left);
    r.Top = std::max(r.Top, r2.Top);
    r.Right = std::min(r.Right, r2.Right);
    r.Bottom = std::min(r.Bottom, r2.Bottom);
}

// Edges count as inside, so rectangles that only share an edge or a corner touch.
bool RectsTouch(const TRect& a, const TRect& b) {
    return !(a.Right < b.Left || b.Right < a.Left || a.Bottom < b.Top || b.Bottom < a.Top);
}

QRegion TransformedRegion(const QRegion& region, const QTransform& transform) {
    if (region.isEmpty())
        return {};
    return transform.map(region);
}

// Brings the angle into [-Pi, Pi]; infinities and NaN give 0.
double WrapAngle(double a) {
    if (!std::isfinite(a))
        return 0;
    while (a > Pi)
        a -= 2 * Pi;
    while (a < -Pi)
        a += 2 * Pi;
    return a;
}

double PointDistance(QPoint a, QPoint b) {
    const double dx = double(b.x()) - a.x(), dy = double(b.y()) - a.y();
    return std::sqrt(dx * dx + dy * dy);
}

// Equal x gives an exact ±HalfPi, or 0 for identical points, instead of relying on atan2.
double DirectionAngle(QPoint a, QPoint b) {
    if (a.x() != b.x())
        return std::atan2(double(b.y()) - a.y(), double(b.x()) - a.x());
    if (b.y() < a.y())
        return -HalfPi;
    if (b.y() > a.y())
        return HalfPi;
    return 0;
}

// Bisects the segment with integer midpoints, keeping the half whose midpoint is nearer q, until
// the midpoint equals an end. For (0,0) to (10,0) and q (3,5), m moves through (5,0), (2,0), (3,0)
// and (4,0) and ends at (3,0).
QPoint ClosestPointOnSegment(QPoint p1, QPoint p2, QPoint q) {
    auto mid = [](QPoint a, QPoint b) { return QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2); };
    QPoint a = p1, b = p2, m = mid(a, b);
    while (m != a && m != b) {
        if (PointDistance(q, mid(a, m)) >= PointDistance(q, mid(b, m)))
            a = m;
        else
            b = m;
        m = mid(a, b);
    }
    return m;
}

double DistanceToSegment(QPoint p1, QPoint p2, QPoint q) {
    return PointDistance(q, ClosestPointOnSegment(p1, p2, q));
}

// Goes distance from s against the direction angle: angle 0 moves to smaller x and HalfPi to
// smaller y. Vertical angles are handled apart because tan has no finite value there.
QPoint StepBackAlongAngle(QPoint s, double distance, double angle) {
    const double a = WrapAngle(angle);
    if (std::fabs(a) == HalfPi) {
        const int d = RoundToInt(distance);
        return QPoint(s.x(), a > 0 ? s.y() - d : s.y() + d);
    }
    const double m = std::tan(a);
    const double q = std::sqrt(1 + m * m);
    const double x = std::fabs(a) < HalfPi ? s.x() - distance / q : s.x() + distance / q;
    const double y = m * (x - s.x()) + s.y();
    return QPoint(RoundToInt(x), RoundToInt(y));
}

// The line through p1 has angle1 and the line through p2 has angle2, the reverse of the parameter
// order. Two vertical lines count as parallel. A result outside int range is rejected.
bool CrossLines(QPoint p1, QPoint p2, QPoint& p, double angle2, double angle1) {
    const bool v1 = IsVertical(angle1), v2 = IsVertical(angle2);
    double x, y;
    if (v1 && v2)
        return false;
    if (v1) {
        const double m2 = std::tan(angle2);
        x = p1.x();
        y = m2 * p1.x() + p2.y() - m2 * p2.x();
    } else if (v2) {
        const double m1 = std::tan(angle1);
        x = p2.x();
        y = m1 * p2.x() + p1.y() - m1 * p1.x();
    } else {
        const double m1 = std::tan(angle1), m2 = std::tan(angle2);
        // Slopes that differ only by rounding (tan of 0 and of pi) are parallel lines.
        if (std::fabs(m1 - m2) <= 1e-12 * std::max(1.0, std::max(std::fabs(m1), std::fabs(m2))))
            return false;
        const double c1 = p1.y() - m1 * p1.x(), c2 = p2.y() - m2 * p2.x();
        x = (c1 - c2) / (m2 - m1);
        y = (m2 * c1 - m1 * c2) / (m2 - m1);
    }
    int ix, iy;
    if (!RoundChecked(x, ix) || !RoundChecked(y, iy))
        return false;
    p = QPoint(ix, iy);
    return true;
}

namespace {
// Tests each edge from pts[i] to the next point, wrapping to the first when closed. The bounds
// check turns the crossing with the edge's full line into a crossing with the segment. A crossing
// at a vertex can be reported for both of its edges.
TPoints CrossEdges(QPoint l, const TPoints& pts, int edges, bool closed, double angle) {
    TPoints r;
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < edges; ++i) {
        const QPoint a = pts[i];
        const QPoint b = closed ? pts[(i + 1) % n] : pts[i + 1];
        QPoint p;
        if (CrossLines(l, a, p, DirectionAngle(a, b), angle) && ValueInRange(p.x(), a.x(), b.x()) &&
            ValueInRange(p.y(), a.y(), b.y()))
            r.push_back(p);
    }
    return r;
}
} // namespace

TPoints CrossPolygon(QPoint l, const TPoints& pts, double angle) {
    return CrossEdges(l, pts, static_cast<int>(pts.size()), true, angle);
}

TPoints CrossPolyline(QPoint l, const TPoints& pts, int edgeCount, double angle) {
    // An open line of n points has at most n-1 edges, and an empty list gives none.
    edgeCount = std::min(edgeCount, static_cast<int>(pts.size()) - 1);
    return CrossEdges(l, pts, std::max(0, edgeCount), false, angle);
}

TPoints CrossRectEdges(QPoint l, const TRect& r, double angle) {
    return CrossPolygon(
        l, {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}, angle);
}

// Substitutes y = m x + c into the ellipse equation and solves the quadratic h x² + 2 g x + C = 0
// with the reduced discriminant d. Since h > 0, x1 is the left crossing and is stored first. A
// vertical line solves for y, top crossing first. A tangent line yields one point and an empty
// rectangle none.
TPoints CrossEllipse(QPoint l, const TRect& r, double angle) {
    TPoints pts;
    if (r.IsEmpty())
        return pts;
    const double cx = (double(r.Left) + r.Right) / 2, cy = (double(r.Top) + r.Bottom) / 2;
    const double sa = (double(r.Right) - r.Left) / 2, sb = (double(r.Bottom) - r.Top) / 2;
    auto add = [&pts](double x, double y) {
        int ix, iy;
        if (RoundChecked(x, ix) && RoundChecked(y, iy))
            pts.emplace_back(ix, iy);
    };
    if (!IsVertical(angle)) {
        const double m = std::tan(angle), c = l.y() - m * l.x();
        const double g = sa * sa * m * (c - cy) - sb * sb * cx;
        const double h = sb * sb + sa * sa * m * m;
        const double d =
            g * g - (sb * sb * cx * cx + sa * sa * (c - cy) * (c - cy) - sa * sa * sb * sb) * h;
        if (d >= 0 && h != 0) {
            if (d > 0) {
                const double x1 = (-g - std::sqrt(d)) / h, x2 = (std::sqrt(d) - g) / h;
                add(x1, c + m * x1);
                add(x2, c + m * x2);
            } else {
                const double x = -g / h;
                add(x, c + m * x);
            }
        }
    } else {
        const double x = l.x();
        const double t = 1 - (x - cx) * (x - cx) / (sa * sa);
        if (t > 0) {
            add(x, cy - sb * std::sqrt(t));
            add(x, cy + sb * std::sqrt(t));
        } else if (t == 0) {
            add(x, cy);
        }
    }
    return pts;
}

// A crossing is treated as inside a corner when it lies within cw/2 of a vertical edge and within
// ch/2 of a horizontal edge. It is then replaced by a crossing with that corner's cw by ch
// ellipse, using the left or right one by its side of the centre. For r (0,0,100,60) with cw and
// ch 20, point (95,2) uses box (80,0,100,20). If the ellipse does not give two crossings, the
// rectangle point is kept.
TPoints CrossRoundRect(QPoint l, const TRect& r, int cw, int ch, double angle) {
    TPoints pts = CrossRectEdges(l, r, angle);
    const int w = r.Width(), h = r.Height();
    const int mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
    for (QPoint& p : pts) {
        if (w / 2 - std::abs(p.x() - mx) < cw / 2 && h / 2 - std::abs(p.y() - my) < ch / 2) {
            TRect box{r.Left, r.Top, r.Left + cw, r.Top + ch};
            if (p.x() > mx)
                box = box.Offset(w - cw, 0);
            if (p.y() > my)
                box = box.Offset(0, h - ch);
            const TPoints c = CrossEllipse(l, box, angle);
            if (c.size() == 2)
                p = p.x() < mx ? c[0] : c[1];
        }
    }
    return pts;
}

} // namespace vadu::canvas
