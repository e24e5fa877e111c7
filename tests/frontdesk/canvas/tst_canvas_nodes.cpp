// Tiles and the other node shapes: defaults, bounds and their constraints, caption and
// corner texts, pixels, hit testing, handles, attach points and background pictures.
#include "CanvasFixture.h"

using namespace vadu::canvas;
using namespace vadu::canvas::fixtures;

// Registers TRect with Qt's meta-type system so data-driven tests can use it as a column type.
Q_DECLARE_METATYPE(TRect)

namespace {
// The horizontal extent of the non-background pixels in a band of rows.
std::pair<int, int> InkRange(const QImage& img, int x0, int x1, int y0, int y1, QRgb bg) {
    // If the band has no ink, lo stays INT_MAX and hi stays INT_MIN, and the tests use this to
    // detect an empty band. Columns are clipped to the image; rows are not, so y0..y1 must lie
    // inside it.
    int lo = INT_MAX, hi = INT_MIN;
    for (int y = y0; y < y1; ++y)
        for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
            if (img.pixel(x, y) != bg) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}
} // namespace

// Each private slot is one QTest case, and each slot with a _data partner runs once per row of
// that table. Each case builds its own room.
class NodesTest : public QObject {
    Q_OBJECT
private slots:
    void newNodeDefaults();
    void constrainedBounds_data();
    void constrainedBounds();
    void leftHandleHoldsTheRightEdge();
    void unmovableNodeStillResizes();
    void tilePixelsAndHitTest();
    void cornerTexts();
    void cornerTextsOfATileWithoutCaption();
    void handlesAreTestedCornersFirst();
    void ellipseHitsOnlyInsideItsOutline();
    void shapeCentresAndTextBounds_data();
    void shapeCentresAndTextBounds();
    void attachPoints_data();
    void attachPoints();
    void backgroundMargins();
    void tileStringsAreLocalOnly();
};

void NodesTest::newNodeDefaults() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    QCOMPARE(n->Margin(), 8);
    QCOMPARE(n->Alignment(), taCenter);
    QCOMPARE(n->Layout(), tlCenter);
    QCOMPARE(n->NodeOptions(), TGraphNodeOptions(gnoMovable | gnoResizable | gnoShowBackground));
    QCOMPARE(n->RightTopTextColor, clBlue);
    QCOMPARE(n->LeftTopTextColor, clBlack);
    QCOMPARE(n->Options(), TGraphObjectOptions(goLinkable | goSelectable | goShowCaption));
    // AddTile creates TRectangularNode objects.
    QCOMPARE(QString(n->ClassName()), QString("TRectangularNode"));
}

void NodesTest::constrainedBounds_data() {
    QTest::addColumn<TRect>("start");
    QTest::addColumn<TRect>("asked"); // left, top, width, height
    QTest::addColumn<TRect>("result");
    // clang-format off
    QTest::newRow("below the minimum size") << TRect{0, 0, 60, 75} << TRect{0, 0, 10, 75} << TRect{0, 0, 16, 75};
    // Within the area 0..1000, a left of 980 plus a width of 60 would reach 1040, so the tile is
    // pushed back to a left of 940.
    QTest::newRow("moved past the right limit") << TRect{0, 0, 60, 75} << TRect{980, 0, 60, 75} << TRect{940, 0, 60, 75};
    // Widening to 200 from a left of 900 is cut to 100, so the right edge stays at 1000.
    QTest::newRow("widened past the right limit") << TRect{900, 0, 60, 75} << TRect{900, 0, 200, 75} << TRect{900, 0, 100, 75};
    // A top of -20 is clamped to the area's top, 0.
    QTest::newRow("moved above the top limit") << TRect{0, 50, 60, 75} << TRect{0, -20, 60, 75} << TRect{0, 0, 60, 75};
    // clang-format on
}

void NodesTest::constrainedBounds() {
    QFETCH(TRect, start);
    QFETCH(TRect, asked);
    QFETCH(TRect, result);
    auto room = MakeRoom();
    room->GraphConstraints()->SetArea({0, 0, 1000, 1000});
    // The rows hold a width and a height, but AddTile takes right and bottom coordinates.
    TGraphNode* n =
        AddTile(*room, {start.Left, start.Top, start.Left + start.Right, start.Top + start.Bottom});
    n->SetBounds(asked.Left, asked.Top, asked.Right, asked.Bottom);
    QCOMPARE(TRect(n->Left(), n->Top(), n->Width(), n->Height()), result);
}

void NodesTest::leftHandleHoldsTheRightEdge() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {100, 10, 116, 50});
    // The tile is already at the minimum width of 16 (100..116). The call still returns true but
    // leaves the left edge where it was.
    QVERIFY(n->MovePart(htLeft, 10, 0)); // would shrink below the minimum size
    QCOMPARE(n->Left(), 100);
    QCOMPARE(n->Left() + n->Width(), 116);
    // The top-left handle moves only the left and top edges. 100 - 20 gives 80 and 10 - 5 gives 5,
    // while the right and bottom stay put.
    QVERIFY(n->MovePart(htTopLeft, -20, -5));
    QCOMPARE(n->GetBoundsRect(), TRect(80, 5, 116, 50));
}

void NodesTest::unmovableNodeStillResizes() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {10, 10, 70, 85});
    // Clearing gnoMovable makes SetBounds to a same-sized rectangle do nothing, and MovePart
    // refuses the body. The right handle still resizes, taking the right edge from 70 to 90.
    n->SetNodeOptions(gnoResizable);
    n->SetBounds(50, 50, 60, 75);
    QCOMPARE(n->GetBoundsRect(), TRect(10, 10, 70, 85));
    QVERIFY(!n->MovePart(htBody, 5, 5));
    QVERIFY(n->MovePart(htRight, 20, 0));
    QCOMPARE(n->GetBoundsRect(), TRect(10, 10, 90, 85));
}

void NodesTest::tilePixelsAndHitTest() {
    auto room = MakeRoom();
    const TColor fill = RGBColor(205, 235, 207), border = RGBColor(0, 128, 0);
    TGraphNode* n = AddTile(*room, {10, 10, 70, 85});
    n->Brush()->SetColor(fill);
    n->Pen()->SetColor(border);
    const QImage img = Paint(*room);
    // The border is drawn on both x 10 and x 70 and on both y 10 and y 85. The fill covers the
    // pixels inside, and white remains just outside.
    QCOMPARE(img.pixel(10, 40), Rgb(border));
    QCOMPARE(img.pixel(70, 40), Rgb(border));
    QCOMPARE(img.pixel(40, 10), Rgb(border));
    QCOMPARE(img.pixel(40, 85), Rgb(border));
    QCOMPARE(img.pixel(11, 11), Rgb(fill));
    QCOMPARE(img.pixel(69, 84), Rgb(fill));
    QCOMPARE(img.pixel(71, 40), Rgb(clWhite));
    QCOMPARE(img.pixel(9, 40), Rgb(clWhite));
    // Hit test: the left and top edges belong to the tile, the right and bottom do not.
    QCOMPARE(n->HitTest({10, 10}), uint32_t(htBody));
    QCOMPARE(n->HitTest({69, 84}), uint32_t(htBody));
    QCOMPARE(n->HitTest({70, 40}), uint32_t(htNone));
    QCOMPARE(n->HitTest({9, 40}), uint32_t(htNone));
    // HitObjectAt on the room finds the tile from an inner point.
    QCOMPARE(room->HitObjectAt({40, 40}), n);
    n->SetText(QStringLiteral("空闲"));
    const TRect tr = n->TextRect();
    // The top-left corner of the caption's rectangle hits both the body and the caption.
    QCOMPARE(n->HitTest({tr.Left, tr.Top}), uint32_t(htBody | htCaption));
}

void NodesTest::cornerTexts() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {100, 0, 160, 75});
    n->SetText(QStringLiteral("占用"));
    n->SetLeftTopText(QStringLiteral("008"));
    bool boldAfterDraw = false;
    // Records whether the canvas font is bold when the after-draw hook fires, once the bold corner
    // text has been drawn.
    room->OnObjectAfterDraw = [&](THotelRoom*, TGraphObject*, TCanvas* c) {
        boldAfterDraw = c->Font.Style() & fsBold;
    };
    const QImage img = Paint(*room);
    QVERIFY(boldAfterDraw);
    // Centred in a rectangle from 100 - 60 div 3 + 9 = 89 to the caption's right edge.
    TFont bold = *n->Font();
    bold.SetStyle(fsBold);
    // The expected width of "008" is measured with the tile's font set to bold.
    const int w = QFontMetrics(bold.ToQFont()).horizontalAdvance(QStringLiteral("008"));
    // Centring the text in 89..TextRect().Right gives the first column where ink is expected.
    const int left = (89 + n->TextRect().Right) / 2 - w / 2;
    // Columns 101..159 skip the border lines at x 100 and x 160.
    const auto [lo, hi] = InkRange(img, 101, 160, 3, 14, Rgb(clWhite));
    // A slack of 2 pixels covers the glyphs' side bearings.
    QVERIFY2(std::abs(lo - left) <= 2,
             qPrintable(QString("ink from %1, expected %2").arg(lo).arg(left)));
    QVERIFY(hi <= left + w + 1);
}

void NodesTest::cornerTextsOfATileWithoutCaption() {
    auto room = MakeRoom(600, 200);
    TGraphNode* n = AddTile(*room, {400, 0, 520, 80});
    n->SetLeftTopText(QStringLiteral("V01"));
    n->SetRightTopText(QStringLiteral("羽毛球"));
    // With no caption, TextRect is all zeros.
    QCOMPARE(n->TextRect(), TRect(0, 0, 0, 0));
    const QImage img = Paint(*room);
    // The codes stay on their tile instead of sliding towards the origin.
    QCOMPARE(InkRange(img, 0, 400, 3, 16, Rgb(clWhite)).first, INT_MAX);
    // Scans only the tile's inside, x 401..519.
    const auto [lo, hi] = InkRange(img, 401, 520, 3, 16, Rgb(clWhite));
    // The ink must reach both left of x 440 and right of x 460.
    QVERIFY2(lo < 440 && hi > 460, qPrintable(QString("ink %1..%2").arg(lo).arg(hi)));
}

void NodesTest::handlesAreTestedCornersFirst() {
    auto room = MakeRoom();
    room->SetMarkerSize(9);
    TGraphNode* n = AddTile(*room, {0, 0, 16, 40});
    n->SetSelected(true);
    // (10, 40) is within 9 of both the bottom-right (16, 40) and bottom-middle (8, 40) handles.
    QCOMPARE(n->HitTest({10, 40}), uint32_t(htBottomRight));
    // (-5, 20) is 5 pixels left of the left-middle handle at (0, 20).
    QCOMPARE(n->HitTest({-5, 20}), uint32_t(htLeft));
    QCOMPARE(n->CursorFor(htLeft), crSizeWE);
    // While nodes are locked, both a handle and the body show the hand cursor.
    room->SetLockNodes(true);
    QCOMPARE(n->CursorFor(htLeft), crHandPoint);
    QCOMPARE(n->CursorFor(htBody), crHandPoint);
}

void NodesTest::ellipseHitsOnlyInsideItsOutline() {
    auto room = MakeRoom();
    room->SetCommandMode(ModeAddNode);
    TGraphNode* e = room->AddNode({0, 0, 100, 50}, FindGraphClass("TEllipticNode"));
    QVERIFY(e);
    // (2, 2) lies inside the bounding box but outside the ellipse.
    QCOMPARE(e->HitTest({2, 2}), uint32_t(htNone));
    QCOMPARE(e->HitTest({50, 25}), uint32_t(htBody));
}

void NodesTest::shapeCentresAndTextBounds_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<TRect>("textBounds");
    // Every row uses 60 by 75 bounds. The rectangle, rounded rectangle and ellipse rows all expect
    // the text bounds inset by 8 on each side: 8..52 and 8..67.
    QTest::newRow("rectangle") << "TRectangularNode" << QPoint(30, 37) << TRect(8, 8, 52, 67);
    QTest::newRow("rounded") << "TRoundRectangularNode" << QPoint(30, 37) << TRect(8, 8, 52, 67);
    QTest::newRow("ellipse") << "TEllipticNode" << QPoint(30, 37) << TRect(8, 8, 52, 67);
    QTest::newRow("triangle") << "TTriangularNode" << QPoint(30, 50) << TRect(15, 37, 45, 67);
    QTest::newRow("rhombus") << "TRhomboidalNode" << QPoint(30, 37) << TRect(15, 18, 45, 56);
    QTest::newRow("pentagon") << "TPentagonalNode" << QPoint(30, 44) << TRect(15, 18, 45, 67);
    QTest::newRow("hexagon") << "THexagonalNode" << QPoint(30, 37) << TRect(15, 8, 45, 67);
}

void NodesTest::shapeCentresAndTextBounds() {
    QFETCH(QString, cls);
    QFETCH(QPoint, centre);
    QFETCH(TRect, textBounds);
    auto room = MakeRoom();
    // FindGraphClass looks up a node class by its name. A name it cannot resolve leaves n null,
    // which fails the QVERIFY below.
    TGraphNode* n = room->AddNode({0, 0, 60, 75}, FindGraphClass(cls));
    QVERIFY(n);
    QCOMPARE(n->GetCenter(), centre);
    QCOMPARE(n->GetTextBounds(), textBounds);
    // The centre must fall inside the shape's own region, even for the triangle, whose centre is
    // lower at y 50.
    QVERIFY(n->Region().contains(centre));
}

void NodesTest::attachPoints_data() {
    QTest::addColumn<TRect>("bounds");
    QTest::addColumn<QPoint>("ref");
    QTest::addColumn<QPoint>("attach");
    // A reference point outside the tile gives a point on the edge facing it. A reference point
    // inside, as in the last row, gives the centre.
    QTest::newRow("from the left") << TRect(0, 0, 60, 75) << QPoint(-40, 37) << QPoint(0, 37);
    QTest::newRow("from the right") << TRect(0, 0, 60, 75) << QPoint(200, 37) << QPoint(60, 37);
    QTest::newRow("from above left") << TRect(0, 0, 60, 75) << QPoint(-30, -40) << QPoint(1, 0);
    // These bounds cover x 100..220 and y 100..180. From the origin, the attach point falls on the
    // top edge at x 114.
    QTest::newRow("far corner") << TRect(100, 100, 220, 180) << QPoint(0, 0) << QPoint(114, 100);
    QTest::newRow("inside: the centre") << TRect(0, 0, 60, 75) << QPoint(10, 10) << QPoint(30, 37);
}

void NodesTest::attachPoints() {
    QFETCH(TRect, bounds);
    QFETCH(QPoint, ref);
    QFETCH(QPoint, attach);
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, bounds);
    QCOMPARE(n->GetAttachPoint(ref), attach);
}

void NodesTest::backgroundMargins() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // With side margins of 25, the red picture fills columns 15..44 at row 30 and stops at 14 and
    // 45.
    n->SetBackgroundMargins({25, 0, 25, 0});
    n->Background()->SetImage(red);
    const QImage img = Paint(*room);
    QCOMPARE(img.pixel(15, 30), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(44, 30), qRgb(255, 0, 0));
    QVERIFY(img.pixel(14, 30) != qRgb(255, 0, 0));
    QVERIFY(img.pixel(45, 30) != qRgb(255, 0, 0));
    // The board's margins put a 16-pixel band at the top of a wristband tile.
    n->SetBackgroundMargins({36, 3, 36, 79});
    const QImage band = Paint(*room);
    QCOMPARE(band.pixel(22, 2), qRgb(255, 0, 0));
    QCOMPARE(band.pixel(37, 15), qRgb(255, 0, 0));
    QVERIFY(band.pixel(38, 15) != qRgb(255, 0, 0));
    QVERIFY(band.pixel(30, 16) != qRgb(255, 0, 0));
}

void NodesTest::tileStringsAreLocalOnly() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    int changes = 0;
    // Counts every change event the room reports.
    room->OnObjectChange = [&](THotelRoom*, TGraphObject*) { ++changes; };
    // Assigning the three tile strings fires no change event.
    n->TileCode = "A01";
    n->TileVouCode = "KD0001";
    n->TileMergevouCode = "BD0001";
    QCOMPARE(changes, 0);
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // Store everything, clear the room, then load it back. The tile returns as ID 1 with all three
    // strings empty, so they are not stored.
    room->StoreObjects(buf, room->Objects());
    room->RemoveAllObjects();
    buf.seek(0);
    room->LoadObjects(buf);
    auto* back = static_cast<TGraphNode*>(room->LookupObject(1));
    QVERIFY(back);
    QVERIFY(back->TileCode.isEmpty() && back->TileVouCode.isEmpty() &&
            back->TileMergevouCode.isEmpty());
}

QTEST_MAIN(NodesTest)
#include "tst_canvas_nodes.moc"
