#pragma once

#include "frontdesk/canvas/GraphTypes.h"

#include <QPolygon>
#include <QRegion>
#include <QTransform>

// Integer-point geometry shared by the canvas and its objects: point lists, rectangles,
// angles, distances and the crossings of a line with node outlines. Angles are radians;
// results that become points are rounded to the nearest integer, halves to even.
namespace vadu::canvas {

inline constexpr double Pi = 3.14159265358979323846;

// Rounds half to even; values outside the 32-bit range are clamped (they never denote a
// point on the canvas).
int RoundToInt(double v);
// Integer multiply-divide with rounding (halves away from zero) on a 64-bit intermediate;
// -1 for a zero divisor.
int MulDiv(int a, int b, int c);

bool ValueInRange(int v, int a, int b);
void TurnPoints(TPoints& pts, QPoint centre, double angle);
void MovePoints(TPoints& pts, int dx, int dy);
void StretchPointsFromCenter(TPoints& pts, QPoint centre, double factor);
void PushPointsOutward(TPoints& pts, int dx, int dy, QPoint reference);
QPoint PointsCentroid(const TPoints& pts);
TRect PointsExtent(const TPoints& pts);
// The points as a Qt polygon, for painting and regions.
QPolygon ToPolygon(const TPoints& pts);
int ClosestPointIndex(const TPoints& pts, QPoint reference, QPoint& nearest);
TRect SquareAroundPoint(QPoint p, int half);
TRect RectFromCorners(QPoint p1, QPoint p2);
void ExtendRect(TRect& r, const TRect& r2);
void CommonRect(TRect& r, const TRect& r2);
bool RectsTouch(const TRect& r1, const TRect& r2);
QRegion TransformedRegion(const QRegion& region, const QTransform& transform);
double WrapAngle(double angle);
double PointDistance(QPoint p1, QPoint p2);
double DirectionAngle(QPoint p1, QPoint p2);
QPoint ClosestPointOnSegment(QPoint p1, QPoint p2, QPoint q);
double DistanceToSegment(QPoint p1, QPoint p2, QPoint q);
QPoint StepBackAlongAngle(QPoint start, double distance, double angle);
// Intersection of the line through p1 with angle1 and the line through p2 with angle2.
bool CrossLines(QPoint p1, QPoint p2, QPoint& p, double angle2, double angle1);
TPoints CrossPolygon(QPoint l, const TPoints& pts, double angle);
TPoints CrossPolyline(QPoint l, const TPoints& pts, int edgeCount, double angle);
TPoints CrossRectEdges(QPoint l, const TRect& r, double angle);
TPoints CrossEllipse(QPoint l, const TRect& r, double angle);
TPoints CrossRoundRect(QPoint l, const TRect& r, int cw, int ch, double angle);

} // namespace vadu::canvas
