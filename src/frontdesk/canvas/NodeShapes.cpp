/*
 * Works out the geometry of each node shape: the points where a line at a given angle from a
 * reference point crosses the border, the centre, the hit-test region, the border drawing and the
 * text box. Polygonal shapes keep a vertex list that BoundsResized rebuilds from the bounds
 * through DefineVertices and BoundsMoved shifts in place, and every polygon query reads that list.
 * The rounded rectangle and the ellipse keep no vertices and derive everything from the bounds on
 * each call. A polygon shape's text box is an inner rectangle built from its vertices, clipped to
 * the base text bounds.
 */
#include "frontdesk/canvas/NodeShapes.h"

#include "frontdesk/canvas/GraphCanvas.h"
#include "frontdesk/canvas/GraphGeometry.h"

#include <QPainterPath>

namespace vadu::canvas {

TPoints TPolygonalNode::GetBorderPoints(QPoint refPt, double angle) const {
    return CrossPolygon(refPt, vertices_, angle);
}

QPoint TPolygonalNode::ComputeCenter() const {
    // While there are no vertices yet, the base rule gives the centre.
    return vertices_.empty() ? TGraphNode::ComputeCenter() : PointsCentroid(vertices_);
}

QRegion TPolygonalNode::CreateRegion() const {
    return QRegion(ToPolygon(vertices_), Qt::WindingFill);
}

void TPolygonalNode::DrawBorder(TCanvas* canvas) {
    canvas->Polygon(vertices_);
}

// A move shifts the existing vertices, while a resize rebuilds them from the new bounds.
void TPolygonalNode::BoundsMoved(int dx, int dy) {
    MovePoints(vertices_, dx, dy);
}

void TPolygonalNode::BoundsResized() {
    vertices_ = DefineVertices(GetBoundsRect());
}

TRect TPolygonalNode::TextBoundsWithin(const TRect& shapeRect) const {
    TRect r = TGraphNode::GetTextBounds();
    CommonRect(r, shapeRect);
    return r;
}

TPoints TRectangularNode::DefineVertices(const TRect& b) const {
    return {{b.Left, b.Top}, {b.Right, b.Top}, {b.Right, b.Bottom}, {b.Left, b.Bottom}};
}

// A quarter of the longer side, so a 200×80 node gets 50. DrawBorder passes this value for both
// corners, and CreateRegion uses half of it as the radius.
int TRoundRectangularNode::CornerSize() const {
    return Height() < Width() ? Width() / 4 : Height() / 4;
}

TPoints TRoundRectangularNode::GetBorderPoints(QPoint refPt, double angle) const {
    const int c = CornerSize();
    return CrossRoundRect(refPt, GetBoundsRect(), c, c, angle);
}

QRegion TRoundRectangularNode::CreateRegion() const {
    QPainterPath path;
    const int c = CornerSize();
    // The rectangle is one wider and one taller than the size, as in the ellipse region, so it
    // reaches the far edges of the bounds.
    path.addRoundedRect(QRectF(Left(), Top(), Width() + 1, Height() + 1), c / 2.0, c / 2.0);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

void TRoundRectangularNode::DrawBorder(TCanvas* canvas) {
    const int c = CornerSize();
    canvas->RoundRect(GetBoundsRect(), c, c);
}

TPoints TEllipticNode::GetBorderPoints(QPoint refPt, double angle) const {
    return CrossEllipse(refPt, GetBoundsRect(), angle);
}

QRegion TEllipticNode::CreateRegion() const {
    return QRegion(QRect(Left(), Top(), Width() + 1, Height() + 1), QRegion::Ellipse);
}

void TEllipticNode::DrawBorder(TCanvas* canvas) {
    canvas->Ellipse(GetBoundsRect());
}

TPoints TTriangularNode::DefineVertices(const TRect& b) const {
    const int mx = (b.Left + b.Right) / 2;
    return {{mx, b.Top}, {b.Right, b.Bottom}, {b.Left, b.Bottom}};
}

TRect TTriangularNode::GetTextBounds() const {
    const TPoints v = DefineVertices(GetBoundsRect());
    // The box runs from the middle of the left edge to the middle of the right edge and down to
    // the base. Bounds (0,0,100,80) give vertices (50,0),(100,80),(0,80) and the box
    // (25,40,75,80).
    return TextBoundsWithin({(v[0].x() + v[2].x()) / 2, (v[0].y() + v[2].y()) / 2,
                             (v[0].x() + v[1].x()) / 2, v[1].y()});
}

TPoints TRhomboidalNode::DefineVertices(const TRect& b) const {
    const int mx = (b.Left + b.Right) / 2, my = (b.Top + b.Bottom) / 2;
    return {{mx, b.Top}, {b.Right, my}, {mx, b.Bottom}, {b.Left, my}};
}

TRect TRhomboidalNode::GetTextBounds() const {
    const TPoints v = DefineVertices(GetBoundsRect());
    // The box spans the midpoints of the upper-left and lower-right edges. Bounds (0,0,100,80)
    // give (25,20,75,60).
    return TextBoundsWithin({(v[0].x() + v[3].x()) / 2, (v[0].y() + v[3].y()) / 2,
                             (v[1].x() + v[2].x()) / 2, (v[1].y() + v[2].y()) / 2});
}

TPoints TPentagonalNode::DefineVertices(const TRect& b) const {
    const int mx = (b.Left + b.Right) / 2, my = (b.Top + b.Bottom) / 2;
    // Each bottom vertex is set in from its side by a quarter of the width.
    const int q = (b.Right - b.Left) / 4;
    return {
        {mx, b.Top}, {b.Right, my}, {b.Right - q, b.Bottom}, {b.Left + q, b.Bottom}, {b.Left, my}};
}

TRect TPentagonalNode::GetTextBounds() const {
    const TPoints v = DefineVertices(GetBoundsRect());
    // Bounds (0,0,100,80) give q=25, vertices (50,0),(100,40),(75,80),(25,80),(0,40) and the box
    // (25,20,75,80).
    return TextBoundsWithin({v[3].x(), (v[0].y() + v[4].y()) / 2, v[2].x(), v[2].y()});
}

TPoints THexagonalNode::DefineVertices(const TRect& b) const {
    const int my = (b.Top + b.Bottom) / 2;
    const int q = (b.Right - b.Left) / 4;
    return {{b.Left + q, b.Top},     {b.Right - q, b.Top},   {b.Right, my},
            {b.Right - q, b.Bottom}, {b.Left + q, b.Bottom}, {b.Left, my}};
}

TRect THexagonalNode::GetTextBounds() const {
    const TPoints v = DefineVertices(GetBoundsRect());
    // The box runs from the top-left vertex to the bottom-right vertex. Bounds (0,0,100,80) give
    // (25,0,75,80).
    return TextBoundsWithin({v[0].x(), v[0].y(), v[3].x(), v[3].y()});
}

} // namespace vadu::canvas
