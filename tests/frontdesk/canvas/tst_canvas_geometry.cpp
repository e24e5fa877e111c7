// Geometry and text-fitting routines of the tile canvas.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/TextFitting.h"

#include <QElapsedTimer>
#include <QTest>
#include <cmath>

using namespace vadu::canvas;

// Lets TPoints be used as a column type in QTest::addColumn and in QFETCH.
Q_DECLARE_METATYPE(TPoints)

namespace {

// The _data functions and the tests both build their metrics here, so the widths put into a row
// match the ones the routines measure with.
QFontMetrics Metrics() {
    TFont f;
    f.SetHeight(-12);
    return QFontMetrics(f.ToQFont());
}
} // namespace

class GeometryTest : public QObject {
    Q_OBJECT
private slots:
    void directionAndStepBack_data();
    void directionAndStepBack();
    void closestPointOnSegment_data();
    void closestPointOnSegment();
    void crossings_data();
    void crossings();
    void parallelLinesDoNotCross();
    void extentsAndRectangles();
    void rounding();
    void breakTextIntoLines_data();
    void breakTextIntoLines();
    void longTextWrapsIntoFittingLines();
    void fitTextToRect();
};

// Angles are in radians with y growing downward, so pointing down gives +Pi/2 and pointing up
// gives -Pi/2.
void GeometryTest::directionAndStepBack_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPoint>("backFromTo"); // stepping back from 'to' by the distance
    // clang-format off
    QTest::newRow("down") << QPoint(0, 0) << QPoint(0, 5) << Pi / 2 << QPoint(0, 0);
    QTest::newRow("up") << QPoint(0, 5) << QPoint(0, 0) << -Pi / 2 << QPoint(0, 5);
    QTest::newRow("right") << QPoint(0, 0) << QPoint(10, 0) << 0.0 << QPoint(0, 0);
    QTest::newRow("left") << QPoint(10, 0) << QPoint(0, 0) << Pi << QPoint(10, 0);
    // The distance from (0, 0) to (30, 40) is 50, and stepping back 50 along the angle from (30,
    // 40) lands on the origin.
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(30, 40) << std::atan2(40.0, 30.0) << QPoint(0, 0);
    // For two equal points the distance is 0 and the angle comes out as 0, so stepping back leaves
    // the point where it is.
    QTest::newRow("same point") << QPoint(3, 3) << QPoint(3, 3) << 0.0 << QPoint(3, 3);
    // clang-format on
}

void GeometryTest::directionAndStepBack() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(double, angle);
    QFETCH(QPoint, backFromTo);
    const double a = DirectionAngle(from, to);
    // The angle is compared within 1e-12 because it is a floating-point result; the step-back
    // point below is compared exactly, as whole pixels.
    QVERIFY(std::fabs(a - angle) < 1e-12);
    QCOMPARE(StepBackAlongAngle(to, PointDistance(from, to), a), backFromTo);
}

void GeometryTest::closestPointOnSegment_data() {
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    QTest::addColumn<QPoint>("q");
    QTest::addColumn<QPoint>("closest");
    // clang-format off
    QTest::newRow("foot inside") << QPoint(0, 0) << QPoint(10, 0) << QPoint(3, 5) << QPoint(3, 0);
    // A point beyond the segment's start gets the start itself, not a point on the extended line.
    QTest::newRow("before the start") << QPoint(0, 0) << QPoint(10, 0) << QPoint(-30, 2) << QPoint(0, 0);
    // The bisection halves the segment, so the result is near, not on, the exact foot.
    QTest::newRow("slanted") << QPoint(0, 0) << QPoint(100, 50) << QPoint(20, 60) << QPoint(43, 21);
    // clang-format on
}

void GeometryTest::closestPointOnSegment() {
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    QFETCH(QPoint, q);
    QFETCH(QPoint, closest);
    QCOMPARE(ClosestPointOnSegment(p1, p2, q), closest);
    // The distance to the segment must equal the distance to the returned point, so both routines
    // agree on the same approximate foot.
    QCOMPARE(DistanceToSegment(p1, p2, q), PointDistance(q, closest));
}

void GeometryTest::crossings_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QPoint>("linePoint");
    QTest::addColumn<double>("angle");
    QTest::addColumn<TPoints>("expected");
    // clang-format off
    QTest::newRow("ellipse, horizontal through centre") << "ellipse" << QPoint(-20, 25) << 0.0 << TPoints{{0, 25}, {100, 25}};
    QTest::newRow("ellipse, vertical through centre") << "ellipse" << QPoint(50, -10) << Pi / 2 << TPoints{{50, 0}, {50, 50}};
    // A line that only touches the ellipse gives one point, not two equal ones.
    QTest::newRow("ellipse, tangent at the top") << "ellipse" << QPoint(-5, 0) << 0.0 << TPoints{{50, 0}};
    QTest::newRow("ellipse, missed") << "ellipse" << QPoint(0, 80) << 0.0 << TPoints{};
    // For the rectangle, the order of the points does not follow the line's direction: angles 0
    // and Pi both list the right edge first, while the vertical line lists the top edge first.
    QTest::newRow("rectangle, horizontal approach") << "rect" << QPoint(-40, 37) << 0.0 << TPoints{{100, 37}, {0, 37}};
    QTest::newRow("rectangle, from the left, leftward angle") << "rect" << QPoint(-40, 20) << Pi << TPoints{{100, 20}, {0, 20}};
    QTest::newRow("rectangle, vertical approach") << "rect" << QPoint(30, -10) << Pi / 2 << TPoints{{30, 0}, {30, 50}};
    // clang-format on
}

void GeometryTest::crossings() {
    QFETCH(QString, shape);
    QFETCH(QPoint, linePoint);
    QFETCH(double, angle);
    QFETCH(TPoints, expected);
    // Every row uses the same box, (0, 0) to (100, 50).
    const TRect box{0, 0, 100, 50};
    const TPoints got = shape == QLatin1String("ellipse") ? CrossEllipse(linePoint, box, angle)
                                                          : CrossRectEdges(linePoint, box, angle);
    QCOMPARE(got, expected);
}

void GeometryTest::parallelLinesDoNotCross() {
    QPoint p(7, 7);
    // Equal angles, and angles Pi apart, are parallel: the call returns false and leaves p
    // untouched.
    QVERIFY(!CrossLines({0, 0}, {0, 10}, p, 0.3, 0.3));
    QVERIFY(!CrossLines({0, 0}, {5, 10}, p, Pi / 2, -Pi / 2));
    // Slopes of 0 and of pi differ only by rounding: parallel, not a crossing far away.
    QVERIFY(!CrossLines({0, 0}, {0, 10}, p, Pi, 0.0));
    QCOMPARE(p, QPoint(7, 7));
    // The expected (10, 0) is where a vertical line through (10, -5) meets a horizontal line
    // through (0, 0); the crossing is written into p.
    QVERIFY(CrossLines({0, 0}, {10, -5}, p, Pi / 2, 0.0));
    QCOMPARE(p, QPoint(10, 0));
}

void GeometryTest::extentsAndRectangles() {
    // The extent of no points is inverted (INT_MAX low corner, -INT_MAX high corner), so the first
    // real point replaces both corners.
    QCOMPARE(PointsExtent({}), TRect(2147483647, 2147483647, -2147483647, -2147483647));
    QCOMPARE(PointsExtent({{3, 9}, {-1, 4}}), TRect(-1, 4, 3, 9));
    // The four corners average to (30, 37.5), and the half is dropped, giving 37.
    QCOMPARE(PointsCentroid({{0, 0}, {60, 0}, {60, 75}, {0, 75}}), QPoint(30, 37));
    QPoint nearest(99, 99);
    // An empty list returns -1 and does not touch the output point.
    QCOMPARE(ClosestPointIndex({}, {0, 0}, nearest), -1);
    QCOMPARE(nearest, QPoint(99, 99));
    // (1, 1) and (-1, 1) are equally near; the tie goes to the earlier index, 1.
    QCOMPARE(ClosestPointIndex({{5, 0}, {1, 1}, {-1, 1}}, {0, 0}, nearest), 1);
    QCOMPARE(nearest, QPoint(1, 1));
    // Rectangles that share only a corner count as touching; a one-pixel gap does not.
    QVERIFY(RectsTouch({0, 0, 10, 10}, {10, 10, 20, 20}));
    QVERIFY(!RectsTouch({0, 0, 10, 10}, {11, 0, 20, 10}));
    // The first argument is the value. The bounds can come in either order, as 9, 1 shows.
    QVERIFY(ValueInRange(5, 9, 1));
    QVERIFY(!ValueInRange(0, 1, 9));
    TRect r{0, 0, 10, 10};
    // CommonRect intersects in place: the result keeps the larger left and top and the smaller
    // right and bottom.
    CommonRect(r, {5, -5, 20, 8});
    QCOMPARE(r, TRect(5, 0, 10, 8));
}

void GeometryTest::rounding() {
    // Points round halves to even; multiply-divide rounds halves away from zero.
    QCOMPARE(RoundToInt(2.5), 2);
    QCOMPARE(RoundToInt(3.5), 4);
    QCOMPARE(RoundToInt(-2.5), -2);
    // 84 / 10 = 8.4 rounds to 8. 2.5 becomes 3 and -2.5 becomes -3, because halves round away from
    // zero.
    QCOMPARE(MulDiv(14, 6, 10), 8);
    QCOMPARE(MulDiv(5, 1, 2), 3);
    QCOMPARE(MulDiv(-5, 1, 2), -3);
    // 65535 * 36863 = 2415816705 does not fit in 32 signed bits, so the product must be formed
    // wider; dividing by 100 gives 24158167.05, which rounds to 24158167.
    QCOMPARE(MulDiv(65535, 36863, 100), 24158167);
    // Dividing by zero gives -1 instead of trapping.
    QCOMPARE(MulDiv(1, 1, 0), -1);
    QCOMPARE(WrapAngle(3 * Pi), Pi);
}

void GeometryTest::breakTextIntoLines_data() {
    const QFontMetrics fm = Metrics();
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("wrapped");
    // clang-format off
    QTest::newRow("two words") << "abcd efgh" << fm.horizontalAdvance("abcd efg") << "abcd\r\nefgh";
    // The hyphen stays at the end of the first line.
    QTest::newRow("hyphen") << "wide-ok" << fm.horizontalAdvance("wide-o") << "wide-\r\nok";
    // A word with no break points is cut wherever the width runs out: four m fit (with 1 pixel to
    // spare) and five do not.
    QTest::newRow("long word") << "mmmmmmmmmm" << fm.horizontalAdvance("mmmm") + 1 << "mmmm\r\nmmmm\r\nmm";
    QTest::newRow("cr lf is one break") << "ab\r\ncd" << 500 << "ab\r\ncd";
    // The tiles' "\n\r" prefix, as the demo board uses it, turns into a single "\r\n".
    QTest::newRow("lf cr is one break") << "\n\r空闲" << 500 << "\r\n空闲";
    QTest::newRow("two lf give an empty line") << "ab\n\ncd" << 500 << "ab\r\n\r\ncd";
    // Leading and trailing spaces are trimmed.
    QTest::newRow("leading and trailing spaces") << "  ab   " << 500 << "ab";
    QTest::newRow("ends with a break") << "ab\n" << 500 << "ab\r\n";
    // clang-format on
    // A character outside the basic plane (two code units) is never split.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600
    // clang-format off
    QTest::newRow("pairs stay whole") << face + face + face << fm.horizontalAdvance(face) + 1 << face + "\r\n" + face + "\r\n" + face;
    // Even a width of 1 puts one character on each line, and the result has no empty lines.
    QTest::newRow("narrower than one character") << QString("场地") << 1 << "场\r\n地";
    // clang-format on
}

// Every line fits the width and is the longest that does; a long text is wrapped at once.
void GeometryTest::longTextWrapsIntoFittingLines() {
    // Some 20,000 characters of mixed CJK, Latin, spaces and commas. The 2-second limit catches
    // wrapping that re-measures the text over and over.
    const QFontMetrics fm = Metrics();
    QString text;
    while (text.size() < 20000)
        text += QStringLiteral("会员 card 预约,场地");
    // Narrow lines, and four lines of some 5,000 characters each.
    for (const int width : {fm.horizontalAdvance(QStringLiteral("会员 card 预约")) + 3,
                            fm.horizontalAdvance(text) / 4 + 10}) {
        QElapsedTimer timer;
        timer.start();
        // Splitting on "\r\n" gives the lines back, so each one can be measured on its own.
        const QStringList lines = BreakTextIntoLines(fm, text, width).split("\r\n");
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(lines.size() >= 4);
        for (const QString& line : lines)
            QVERIFY2(fm.horizontalAdvance(line) <= width, qPrintable(line.left(20)));
        // Only spaces may be lost at breaks; no other character may be dropped or doubled.
        QCOMPARE(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
    }
}

void GeometryTest::breakTextIntoLines() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, wrapped);
    QCOMPARE(BreakTextIntoLines(Metrics(), text, width), wrapped);
}

void GeometryTest::fitTextToRect() {
    const QFontMetrics fm = Metrics();
    const int h = fm.height();
    const int wide = 500;
    // Two lines fit in twice the line height, and a bare "\n" comes back as "\r\n".
    QCOMPARE(FitTextToRect(fm, "one\ntwo", {0, 0, wide, 2 * h}), QString("one\r\ntwo"));
    // Less than one line's height leaves nothing at all, not even a marker.
    QCOMPARE(FitTextToRect(fm, "one", {0, 0, wide, h - 1}), QString());
    // 2h + 1 holds two lines, so "three" is dropped and "..." marks the cut on the last kept line.
    const QString cut = FitTextToRect(fm, "one\ntwo\nthree", {0, 0, wide, 2 * h + 1});
    QCOMPARE(cut, QString("one\r\ntwo..."));
    // A last line that is too wide with the marker loses characters before the marker.
    const int narrow = fm.horizontalAdvance("abcdef");
    // The height holds one line and the width fits only "abcdef", so "abcdef..." is too wide;
    // characters come off before the marker until the line fits.
    const QString shortened = FitTextToRect(fm, "abcdef\nxyz", {0, 0, narrow, h});
    QVERIFY(shortened.endsWith("..."));
    QVERIFY(fm.horizontalAdvance(shortened) <= narrow);
    QVERIFY(shortened.startsWith("abc"));
}

QTEST_MAIN(GeometryTest)
#include "tst_canvas_geometry.moc"
