// A link's end decorations, drawing, caption placement, hit testing and bounds.
#include "frontdesk/canvas/GraphCanvas.h"
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphLink.h"
#include "frontdesk/canvas/THotelRoom.h"
#include "frontdesk/canvas/TextFitting.h"

#include <cmath>

namespace vadu::canvas {

// ---- decorations ----------------------------------------------------------------------

double TGraphLink::StartAngle() const {
    // The direction runs from the second point to the first, so a start decoration points outward
    // from the line. With fewer than two points the angle is 0.
    return PointCount() >= 2 ? DirectionAngle(points_[1], points_[0]) : 0;
}

double TGraphLink::EndAngle() const {
    const int n = PointCount();
    // The direction of the last segment, toward the last point.
    return n >= 2 ? DirectionAngle(points_[n - 2], points_[n - 1]) : 0;
}

// For arrows this is the barb length, e.g. size 4 and pen 1 give 10. For circles and diamonds it
// is a half-size, e.g. (4+1+1)/2 = 3. Any other style yields 0, so it adds no margin in
// CreateTextRegion.
int TGraphLink::EndStyleSize(TLinkBeginEndStyle style, int size) const {
    const int pw = Pen()->Width();
    switch (style) {
    case lsArrow:
    case lsArrowSimple:
        return (size + pw) * 2;
    case lsCircle:
    case lsDiamond:
        return (size + pw + 1) / 2;
    default:
        return 0;
    }
}

TPoints TGraphLink::EndStylePoints(QPoint p, TLinkBeginEndStyle style, int size, double a,
                                   QPoint& lineEnd) const {
    const int l = EndStyleSize(style, size);
    // lineEnd tells the caller where the line itself should stop; by default that is the tip p.
    lineEnd = p;
    switch (style) {
    case lsArrow: {
        // A filled arrow has its tip at p and barbs l back at ±20° (Pi/9). A notch lies 60% of l
        // back on the axis, e.g. 6 for l 10, and the line ends at the notch so it stays inside the
        // head.
        const QPoint m = StepBackAlongAngle(p, MulDiv(l, 6, 10), a);
        lineEnd = m;
        return {p, StepBackAlongAngle(p, l, a + Pi / 9), m, StepBackAlongAngle(p, l, a - Pi / 9)};
    }
    case lsArrowSimple:
        // The open arrow uses ±30° barbs and leaves lineEnd at the tip.
        return {StepBackAlongAngle(p, l, a + Pi / 6), p, StepBackAlongAngle(p, l, a - Pi / 6)};
    case lsCircle:
        // For a circle, only the two corners of its bounding square are returned. The line stops l
        // back, at the circle's rim.
        lineEnd = StepBackAlongAngle(p, l, a);
        return {{p.x() - l, p.y() - l}, {p.x() + l, p.y() + l}};
    case lsDiamond: {
        // The diamond's corners are l back, l to each side at ±90°, and l forward (the -l step).
        // The line stops at the back corner.
        const QPoint d1 = StepBackAlongAngle(p, l, a);
        lineEnd = d1;
        return {d1, StepBackAlongAngle(p, l, a + Pi / 2), StepBackAlongAngle(p, -l, a),
                StepBackAlongAngle(p, l, a - Pi / 2)};
    }
    default:
        return {};
    }
}

void TGraphLink::DrawEndStyle(TCanvas* canvas, QPoint p, QPoint& lineEnd, int size,
                              TLinkBeginEndStyle style, double a) {
    // Filled arrows and diamonds are drawn as polygons and the open arrow as a polyline. The
    // circle's ellipse is built from the two corner points.
    const TPoints pts = EndStylePoints(p, style, size, a, lineEnd);
    switch (style) {
    case lsArrow:
    case lsDiamond:
        canvas->Polygon(pts);
        break;
    case lsArrowSimple:
        canvas->Polyline(pts);
        break;
    case lsCircle:
        canvas->Ellipse({pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y()});
        break;
    default:
        break;
    }
}

TRect TGraphLink::EndStyleBounds(QPoint p, TLinkBeginEndStyle style, int size, double a) const {
    const int l = EndStyleSize(style, size);
    TRect r;
    switch (style) {
    case lsArrow:
        // The arrow's notch lies inside its triangle, so the extent only needs the tip and the two
        // barbs.
        r = PointsExtent(
            {p, StepBackAlongAngle(p, l, a + Pi / 9), StepBackAlongAngle(p, l, a - Pi / 9)});
        break;
    case lsArrowSimple:
        r = PointsExtent(
            {p, StepBackAlongAngle(p, l, a + Pi / 6), StepBackAlongAngle(p, l, a - Pi / 6)});
        break;
    case lsCircle:
    case lsDiamond:
        // A circle or diamond fits in the square of half-size l around p. Any other style gets a
        // one-pixel square.
        r = SquareAroundPoint(p, l);
        break;
    default:
        r = SquareAroundPoint(p, 1);
    }
    // Except for psInsideFrame, the pen reaches outside the geometry, so the rectangle grows by
    // half the pen width plus one.
    if (Pen()->Style() != psInsideFrame) {
        const int d = Pen()->Width() / 2 + 1;
        r = r.Inflate(d, d);
    }
    return r;
}

// ---- drawing --------------------------------------------------------------------------

void TGraphLink::DrawBody(TCanvas* canvas) {
    const int n = PointCount();
    // A single point is drawn as nested ellipses, each one pixel smaller, down to an empty square,
    // filling a disc about the pen width across.
    if (n == 1) {
        TRect r = SquareAroundPoint(points_[0], Pen()->Width() / 2);
        while (!r.IsEmpty()) {
            canvas->Ellipse(r);
            r = r.Inflate(-1, -1);
        }
        return;
    }
    if (n < 2)
        return;
    // Decorations are always drawn with a solid pen; the line's own style is restored afterwards.
    // The copied polyline's end points are moved to the lineEnd values so the line meets each
    // decoration.
    const bool decorated = beginStyle_ != lsNone || endStyle_ != lsNone;
    TPoints line = points_;
    if (decorated) {
        const TPenStyle saved = canvas->Pen.Style();
        canvas->Pen.SetStyle(psSolid);
        QPoint end;
        if (beginStyle_ != lsNone) {
            DrawEndStyle(canvas, points_[0], end, beginSize_, beginStyle_, StartAngle());
            line[0] = end;
        }
        if (endStyle_ != lsNone) {
            DrawEndStyle(canvas, points_[n - 1], end, endSize_, endStyle_, EndAngle());
            line[n - 1] = end;
        }
        canvas->Pen.SetStyle(saved);
    }
    const TBrushStyle savedBrush = canvas->Brush.Style();
    canvas->Brush.SetStyle(bsClear);
    canvas->Polyline(line);
    canvas->Brush.SetStyle(savedBrush);
}

void TGraphLink::DrawCaption(TCanvas* canvas) {
    if (!hasTextRegion_)
        return;
    QPainter* p = canvas->Painter();
    // The angle is folded by Pi when it lies beyond ±90°, so the caption never reads upside down,
    // e.g. 3Pi/4 becomes -Pi/4.
    const double a = std::fabs(textAngle_) <= Pi / 2 ? textAngle_ : textAngle_ - Pi;
    const QFont& f = canvas->Font.ToQFont();
    const QFontMetrics fm(f);
    p->save();
    p->translate(textCenter_);
    p->rotate(a * 180 / Pi);
    p->setFont(f);
    p->setPen(ColorToQColor(canvas->Font.Color()));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QStringList lines = SplitTextLines(DisplayText());
    // Lines stack upward from textCenter_, with y starting at minus the whole block height. This
    // puts the last line's bottom on the centre, matching the region built in CreateTextRegion.
    // Each line is centred horizontally.
    int y = -fm.height() * static_cast<int>(lines.size());
    for (const QString& line : lines) {
        p->drawText(QPoint(-fm.horizontalAdvance(line) / 2, y + fm.ascent()), line);
        y += fm.height();
    }
    p->restore();
}

void TGraphLink::DrawOutline(TCanvas* canvas) {
    const int n = PointCount();
    if (n >= 2) {
        // While a point is being moved, only the segments touching it are drawn, e.g. point 0
        // draws points 0 and 1, and point 3 draws points 2 to 4.
        if (movingPoint_ >= 0 && movingPoint_ < n) {
            TPoints part;
            for (int i = std::max(0, movingPoint_ - 1); i <= std::min(n - 1, movingPoint_ + 1); ++i)
                part.push_back(points_[i]);
            canvas->Polyline(part);
        } else {
            canvas->Polyline(points_);
        }
    } else if (n == 1) {
        canvas->Ellipse(SquareAroundPoint(points_[0], canvas->Pen.Width()));
    }
}

void TGraphLink::DrawMarkers(TCanvas* canvas) {
    const int n = PointCount();
    // A marker is enabled unless the owner locks links or the link's option fixes that kind of
    // point: the start, the end, or the break points.
    const bool locked = Owner()->LockLinks();
    for (int i = 0; i < n; ++i) {
        bool enabled;
        if (i == 0)
            enabled = !(locked || (linkOptions_ & gloFixedStartPoint));
        else if (i == n - 1)
            enabled = !(locked || (linkOptions_ & gloFixedEndPoint));
        else
            enabled = !(locked || (linkOptions_ & gloFixedBreakPoints));
        DrawMarker(canvas, points_[i], enabled);
    }
}

// ---- caption placement ------------------------------------------------------------------

bool TGraphLink::PlaceText(bool recalc, int dx, int dy) {
    // With recalc the region is rebuilt and the result is always true. Otherwise the caption is
    // shifted by dx, dy, which fails only when there is no region to shift.
    if (recalc) {
        hasTextRegion_ = CreateTextRegion();
        if (!hasTextRegion_)
            textRegion_ = QRegion();
        return true;
    }
    if (!hasTextRegion_)
        return false;
    textCenter_ += QPoint(dx, dy);
    textRegion_.translate(dx, dy);
    return true;
}

bool TGraphLink::CreateTextRegion() {
    // The display text is cleared first, so every false return leaves no caption text.
    SetDisplayText(QString());
    const int n = PointCount();
    if (Text().isEmpty() || n < 2)
        return false;
    // textPosition_ is used as the segment index when it is valid; otherwise the longest segment
    // is used.
    textLine_ = textPosition_;
    if (textLine_ < 0 || textLine_ >= n - 1)
        textLine_ = LongestSegment();
    if (textLine_ < 0)
        return false;
    const int pw = Pen()->Width();
    int startMargin = pw + 1, endMargin = pw + 1;
    // Each end keeps pen width plus one clear. The first and last segments also reserve their
    // decoration's size.
    if (textLine_ == 0)
        startMargin += EndStyleSize(beginStyle_, beginSize_);
    if (textLine_ == n - 2)
        endMargin += EndStyleSize(endStyle_, endSize_);
    const QPoint a = points_[textLine_], b = points_[textLine_ + 1];
    textCenter_ = QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    textAngle_ = DirectionAngle(a, b);
    // The room is the segment length minus both margins. For example, length 100, pen 1 and a size
    // 4 arrow at the end give an end margin of 2+10 and a start margin of 2, leaving 86.
    const int room = static_cast<int>(std::trunc(PointDistance(a, b))) - startMargin - endMargin;
    if (room <= 0)
        return false;
    const QFontMetrics fm(Font()->ToQFont());
    QStringList lines = SplitTextLines(Text());
    static const QString marker = QStringLiteral("...");
    int w = 0;
    for (QString& line : lines) {
        // A line that is too wide loses one character at a time until it fits with "..." appended.
        // It can end as just "...".
        if (fm.horizontalAdvance(line) > room) {
            while (!line.isEmpty() && fm.horizontalAdvance(line + marker) > room)
                line.chop(1);
            line += marker;
        }
        w = std::max(w, fm.horizontalAdvance(line));
    }
    const int h = fm.height() * static_cast<int>(lines.size());
    SetDisplayText(lines.join(QStringLiteral("\r\n")));
    // The centre moves perpendicular to the segment by the text spacing plus half the pen width.
    // The sign follows the same fold as the text angle, so the caption stays on a consistent side.
    // It then moves along the segment by half the margin difference, which centres it in the free
    // room.
    int offset = textSpacing_ + (pw + 1) / 2;
    if (std::fabs(textAngle_) <= Pi / 2)
        offset = -offset;
    textCenter_ = StepBackAlongAngle(textCenter_, offset, textAngle_ - Pi / 2);
    textCenter_ = StepBackAlongAngle(textCenter_, (endMargin - startMargin) / 2, textAngle_);
    // The corners of a w by h block whose bottom-middle is textCenter_ are turned by the folded
    // angle to form the caption region.
    const int left = textCenter_.x() - w / 2;
    TPoints corners{{left, textCenter_.y() - h},
                    {left + w, textCenter_.y() - h},
                    {left + w, textCenter_.y()},
                    {left, textCenter_.y()}};
    TurnPoints(corners, textCenter_,
               std::fabs(textAngle_) <= Pi / 2 ? textAngle_ : textAngle_ - Pi);
    textRegion_ = QRegion(ToPolygon(corners), Qt::OddEvenFill);
    return true;
}

// ---- hit testing and bounds ----------------------------------------------------------

uint32_t TGraphLink::HitTestPoint(QPoint pt) const {
    const int d = HitTolerance();
    // Points are tested first, from last to first, so a point hit wins over its segments. A
    // selected link reports the part and its index; an unselected one reports only htBody.
    for (int i = PointCount() - 1; i >= 0; --i)
        if (SquareAroundPoint(points_[i], d).Contains(pt))
            return Selected() ? HitCodeWithIndex(htPoint, i) : htBody;
    for (int i = 0; i + 1 < PointCount(); ++i)
        if (DistanceToSegment(points_[i], points_[i + 1], pt) <= d)
            return Selected() ? HitCodeWithIndex(htSegment | htBody, i) : htBody;
    // The caption counts only when it exists and goShowCaption is set.
    if (hasTextRegion_ && (Options() & goShowCaption) && textRegion_.contains(pt))
        return htCaption | htBody;
    return htNone;
}

TRect TGraphLink::GetBoundsRect() const {
    return PointsExtent(points_);
}

TRect TGraphLink::ComputeVisualRect() const {
    // The bounds grow by half the pen width plus one, then take in the decorations and the shown
    // caption.
    const int d = Pen()->Width() / 2 + 1;
    TRect r = GetBoundsRect().Inflate(d, d);
    const int n = PointCount();
    if (n >= 2) {
        if (beginStyle_ != lsNone)
            ExtendRect(r, EndStyleBounds(points_[0], beginStyle_, beginSize_, StartAngle()));
        if (endStyle_ != lsNone)
            ExtendRect(r, EndStyleBounds(points_[n - 1], endStyle_, endSize_, EndAngle()));
    }
    if (hasTextRegion_ && (Options() & goShowCaption)) {
        const QRect b = textRegion_.boundingRect();
        // QRect's right() and bottom() are its last pixel, so +1 gives the edge past it.
        ExtendRect(r, {b.left(), b.top(), b.right() + 1, b.bottom() + 1});
    }
    return r;
}

bool TGraphLink::IntersectsRect(const TRect& r) const {
    // After the base test, any of three cases counts as a hit: the caption region overlaps, a
    // vertex lies inside, or the polyline crosses a horizontal or vertical line through the
    // rectangle's top-left or bottom-right corner at a point inside it.
    if (!TGraphObject::IntersectsRect(r))
        return false;
    if (hasTextRegion_ && (Options() & goShowCaption) &&
        textRegion_.intersects(QRect(r.Left, r.Top, r.Width(), r.Height())))
        return true;
    for (const QPoint& p : points_)
        if (r.Contains(p))
            return true;
    const int edges = PointCount() - 1;
    const QPoint tl = r.TopLeft(), br = r.BottomRight();
    for (const auto& [pt, angle] :
         {std::pair{tl, 0.0}, std::pair{tl, Pi / 2}, std::pair{br, 0.0}, std::pair{br, Pi / 2}})
        for (const QPoint& c : CrossPolyline(pt, points_, edges, angle))
            if (r.Contains(c))
                return true;
    return false;
}

} // namespace vadu::canvas
