// The canvas control: collection and IDs, batches and change notification, scroll ranges and
// positions, zoom and its coordinate mapping, painting order, grid, selection states.
#include "CanvasFixture.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

using namespace vadu::canvas;
using namespace vadu::canvas::fixtures;

namespace {
// Records the regions the viewport is asked to paint.
class PaintSpy : public QObject {
public:
    QList<QRegion> regions;
    // Returning false lets the viewport still handle and paint each event, so the spy only
    // observes and never suppresses a repaint.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A tile that counts how often its selection state is drawn.
class CountingNode : public TRectangularNode {
public:
    using TRectangularNode::TRectangularNode;
    // Counts calls to DrawState; the test resets it to zero just before the paint it measures,
    // since earlier paints may already have counted.
    int states = 0;
    // Counts first, then hands over to the base drawing, so the tile looks the same as any other
    // rectangular node.
    void DrawState(TCanvas* c) override {
        ++states;
        TRectangularNode::DrawState(c);
    }
};
} // namespace

// Each private slot is one Qt Test case, and each builds its own room through MakeRoom, so no
// state carries from one case to the next.
class ControlTest : public QObject {
    Q_OBJECT
private slots:
    void emptyCanvas();
    void idsFollowTheOrderOfAdding();
    void gridSizeOutOfRangeIsIgnored();
    void hiddenObjectsAndBounds();
    void batchMergesChangesAndRepaints();
    void zoomClampAndMapping();
    void contentSizeAndPositions();
    void thumbScrollsOnRelease();
    void scrollBarLook();
    void constraintsClamp();
    void zoomToArea();
    void gridDots();
    void gridDotsKeepApartWhenZoomedOut();
    void drawOrder();
    void hideSelection();
    void renderToBitmap();
};

// All three cached bound kinds of a new room are the empty rectangle. Clearing an empty room fires
// no graph change, yet it still drops the pan mode back to select.
void ControlTest::emptyCanvas() {
    auto room = MakeRoom();
    for (int kind = 0; kind < 3; ++kind)
        QCOMPARE(room->CachedBounds(kind), TRect(0, 0, 0, 0));
    int changes = 0;
    room->OnGraphChange = [&](THotelRoom*) { ++changes; };
    room->SetCommandMode(ModePan);
    room->RemoveAllObjects();
    QCOMPARE(changes, 0);
    QCOMPARE(room->CommandMode(), ModeSelect);
    // Extent 1 graph unit: no scroll range.
    QCOMPARE(room->HorzScrollBar()->ContentSize(), 1);
    // With one unit of content inside a 400 by 300 view there is nothing to scroll, so the top
    // position is 0.
    QCOMPARE(room->VertScrollBar()->MaxPosition(), 0);
    // The default classes used for new nodes and links are checked through their Name strings.
    QCOMPARE(QString(room->NewNodeClass()->Name), QString("TRectangularNode"));
    QCOMPARE(QString(room->NewLinkClass()->Name), QString("TGraphLink"));
}

void ControlTest::idsFollowTheOrderOfAdding() {
    auto room = MakeRoom();
    for (int i = 0; i < 5; ++i)
        AddTile(*room, {i * 70, 0, i * 70 + 60, 75});
    int changes = 0;
    room->OnGraphChange = [&](THotelRoom*) { ++changes; };
    room->RemoveAllObjects();
    // Removing five tiles fires one graph change, not five, and leaves the room unmodified.
    QCOMPARE(changes, 1);
    QVERIFY(!room->Modified());
    TGraphNode* t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = AddTile(*room, {i * 70, 0, i * 70 + 60, 75});
    // After a clear the numbering starts again at 1, in the order the tiles were added.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(room->LookupObject(i + 1), t[i]);
    QCOMPARE(room->LookupObject(4), nullptr);
    // An ID taken by another object moves the new one on to the next free number.
    t[0]->Free();
    // With ID 1 freed, the new tile still gets 4, one past the highest ID handed out, so the freed
    // number is not reused here.
    TGraphNode* next = AddTile(*room, {0, 100, 60, 175});
    QCOMPARE(next->ID(), 4u);
}

void ControlTest::gridSizeOutOfRangeIsIgnored() {
    auto room = MakeRoom();
    // The default of 8 is kept when 3 or 129 is set, while 128 is accepted.
    room->SetGridSize(3);
    QCOMPARE(room->GridSize(), 8);
    room->SetGridSize(129);
    QCOMPARE(room->GridSize(), 8);
    room->SetGridSize(128);
    QCOMPARE(room->GridSize(), 128);
    // A marker size of 20 is refused and the value stays at 9.
    room->SetMarkerSize(20);
    QCOMPARE(room->MarkerSize(), 9);
}

void ControlTest::hiddenObjectsAndBounds() {
    auto room = MakeRoom();
    AddTile(*room, {0, 0, 60, 75});
    TGraphNode* hidden = AddTile(*room, {200, 0, 260, 75});
    // Hiding the second tile takes it out of the bounds and out of hit testing until hidden
    // objects are shown. Then the bounds grow to 260 wide, and cached bounds kind 0 agrees.
    hidden->SetVisible(false);
    QCOMPARE(room->ListBounds(room->Objects()), TRect(0, 0, 60, 75));
    QCOMPARE(room->HitObjectAt({210, 10}), nullptr);
    room->SetShowHiddenObjects(true);
    QCOMPARE(room->ListBounds(room->Objects()), TRect(0, 0, 260, 75));
    QCOMPARE(room->CachedBounds(0), TRect(0, 0, 260, 75));
    QCOMPARE(room->HitObjectAt({210, 10}), hidden);
}

void ControlTest::batchMergesChangesAndRepaints() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    int objectChanges = 0, graphChanges = 0;
    room->OnObjectChange = [&](THotelRoom*, TGraphObject*) { ++objectChanges; };
    room->OnGraphChange = [&](THotelRoom*) { ++graphChanges; };
    // Setting a value it already has notifies nothing.
    n->SetText(QString());
    n->SetHint(QString());
    n->SetVisible(true);
    // Setting an empty text or hint, or visible on a visible tile, changes nothing, so neither
    // handler runs.
    QCOMPARE(objectChanges + graphChanges, 0);
    // Between BeginUpdate and EndUpdate the three setters are merged into one object change and
    // one graph change.
    n->BeginUpdate();
    n->SetText("a");
    n->SetHint("b");
    n->SetLeftTopText("c");
    n->EndUpdate();
    QCOMPARE(objectChanges, 1);
    QCOMPARE(graphChanges, 1);
    // Flushes the paints left pending by the tile and text changes, so the spy sees only the
    // repaints made under the lock.
    QCoreApplication::processEvents();

    PaintSpy spy;
    room->viewport()->installEventFilter(&spy);
    // While updates are locked, the two graph rectangles are only collected. On unlock they go out
    // as a single paint event whose region is one rectangle, the bounding box from (10,10) to
    // (120,110) inclusive, not two separate pieces.
    room->LockUpdates();
    room->RepaintGraphRect({10, 10, 20, 20});
    room->RepaintGraphRect({100, 100, 120, 110});
    room->UnlockUpdates();
    QCoreApplication::processEvents();
    QCOMPARE(spy.regions.size(), 1);
    QCOMPARE(spy.regions[0].rectCount(), 1);
    QCOMPARE(spy.regions[0].boundingRect(), QRect(QPoint(10, 10), QPoint(120, 110)));
}

void ControlTest::zoomClampAndMapping() {
    auto room = MakeRoom();
    int zoomChanges = 0;
    room->OnZoomChange = [&](THotelRoom*) { ++zoomChanges; };
    // Zoom is clamped to 5 at the bottom and 36863 at the top. Both clamped sets notify, but
    // setting 36863 again notifies nothing.
    room->SetZoom(1);
    QCOMPARE(room->Zoom(), 5);
    room->SetZoom(40000);
    QCOMPARE(room->Zoom(), 36863);
    QCOMPARE(zoomChanges, 2);
    room->SetZoom(36863);
    QCOMPARE(zoomChanges, 2);
    room->SetZoom(200);
    // At 200 percent, graph (10,20) maps to client (20,40).
    QCOMPARE(room->GraphToClientPoint(10, 20), QPoint(20, 40));
    // The 600-unit tile gives 1200 pixels of content at 200 percent, so a horizontal position of
    // 15 is within range. Client x then becomes 20 - 15 = 5, so scroll positions are in client
    // pixels.
    AddTile(*room, {0, 0, 600, 75});
    room->HorzScrollBar()->SetPosition(15);
    QCOMPARE(room->HorzScrollBar()->Position(), 15);
    QCOMPARE(room->GraphToClientPoint(10, 20), QPoint(5, 40));
    QCOMPARE(room->ClientToGraphPoint(5, 40), QPoint(10, 20));
}

void ControlTest::contentSizeAndPositions() {
    auto room = MakeRoom(400, 300);
    room->SetZoom(200);
    AddTile(*room, {0, 0, 600, 75});
    // Content size is the graph extent times the zoom: 600 at 200 percent is 1200.
    QCOMPARE(room->HorzScrollBar()->ContentSize(), 1200);
    room->SetZoom(100);
    TGraphNode* low = AddTile(*room, {0, 900, 60, 975});
    QCOMPARE(room->VertScrollBar()->ContentSize(), 975);
    QVERIFY(room->VertScrollBar()->IsShown());
    const int maxPos = room->VertScrollBar()->MaxPosition();
    // The top position leaves the last content pixel at the viewport's bottom edge: 975 minus the
    // viewport height.
    QCOMPARE(maxPos, 975 - room->viewport()->height());
    // A saved position beyond the new range stops at its end.
    room->VertScrollBar()->SetPosition(5000);
    QCOMPARE(room->VertScrollBar()->Position(), maxPos);
    // Child controls (group headings) move with the content and count in its extent.
    room->VertScrollBar()->SetPosition(0);
    // A heading placed at y 0 in the child area ends up at y -100 after scrolling down by 100.
    auto* heading = new QWidget(room->ChildArea());
    heading->setGeometry(0, 0, 110, 20);
    heading->show();
    room->VertScrollBar()->SetPosition(100);
    QCOMPARE(heading->y(), -100);
    low->Free();
    // Without the low tile, the remaining content (the 75-high tile and the 20-high heading) fits
    // in the view, so the position falls back to 0.
    room->RecalcScrollRanges();
    QCOMPARE(room->VertScrollBar()->Position(), 0);
    // Fixed ranges follow the constraints, not the objects.
    room->GraphConstraints()->SetArea({0, 0, 3000, 2000});
    // With fixed bars, the content sizes come from the constraint area of 3000 by 2000. Clearing
    // the objects still returns the horizontal position to 0.
    room->SetFixedScrollBars(true);
    QCOMPARE(room->HorzScrollBar()->ContentSize(), 3000);
    QCOMPARE(room->VertScrollBar()->ContentSize(), 2000);
    room->RemoveAllObjects();
    QCOMPARE(room->HorzScrollBar()->Position(), 0);
}

void ControlTest::thumbScrollsOnRelease() {
    auto room = MakeRoom(400, 300);
    TGraphNode* tall = AddTile(*room, {0, 0, 60, 2000});
    QScrollBar* bar = room->verticalScrollBar();
    // While the thumb is held down, moving it does not scroll the view. Only the release applies
    // position 500, after which client (0,0) shows graph (0,500) at 100 percent.
    bar->setSliderDown(true);
    bar->setSliderPosition(500);
    QCOMPARE(room->VertScrollBar()->Position(), 0);
    bar->setSliderDown(false);
    QCOMPARE(room->VertScrollBar()->Position(), 500);
    QCOMPARE(room->ClientToGraphPoint(0, 0), QPoint(0, 500));
    QCOMPARE(room->HitObjectAt(room->ClientToGraphPoint(10, 10)), tall);
    // Bringing a point into view scrolls just far enough.
    room->BringIntoView(QPoint(10, 100));
    // From position 500, y 100 lies above the view, so it is scrolled to the top edge.
    QCOMPARE(room->VertScrollBar()->Position(), 100);
    // From 100, y 1000 is below the bottom edge, so the view stops with that point on its last
    // row.
    room->BringIntoView(QPoint(10, 1000));
    QCOMPARE(room->VertScrollBar()->Position(), 1000 - room->viewport()->height());
    // Line and page steps; a smooth bar reaches the same places in small steps.
    for (bool smooth : {false, true}) {
        room->VertScrollBar()->SetSmooth(smooth);
        // Refreshing after SetSmooth pushes the new steps into the Qt bar before triggerAction
        // reads them.
        room->RefreshScrollBars();
        room->VertScrollBar()->SetPosition(0);
        const int line = room->VertScrollBar()->Increment();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(room->VertScrollBar()->Position(), line);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(room->VertScrollBar()->Position(), 0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const int page = smooth ? room->VertScrollBar()->PageStep() : room->viewport()->height();
        QCOMPARE(room->VertScrollBar()->Position(), page);
    }
    // This runs with smooth still on from the loop's last pass.
    QCOMPARE(room->VertScrollBar()->Increment(), room->VertScrollBar()->PageStep() / 10);
}

namespace {
// Where the parts of a bar lie, as its style lays them out.
QRect PartRect(QScrollBar* bar, QStyle::SubControl part) {
    // The option is filled from the live bar so the style computes the same part rectangles it
    // draws. The horizontal state flag is set by hand because subControlRect lays parts out by it.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}
} // namespace

// The look properties of the bars change the bars on screen: thickness, button and thumb
// lengths, colour; back at their defaults the bar has the platform's look again.
void ControlTest::scrollBarLook() {
    auto room = MakeRoom(400, 300);
    AddTile(*room, {0, 0, 20000, 20000}); // both bars shown, a tiny thumb by default
    QScrollBar* h = room->horizontalScrollBar();
    QScrollBar* v = room->verticalScrollBar();
    // Lets the bars reach their platform layout before the default thickness and thumb length are
    // recorded for later comparison.
    QCoreApplication::processEvents();
    const int systemThickness = h->height();
    const int systemThumb = PartRect(h, QStyle::SC_ScrollBarSlider).width();

    room->HorzScrollBar()->SetSize(30);
    room->VertScrollBar()->SetSize(26);
    room->HorzScrollBar()->SetButtonSize(40);
    room->HorzScrollBar()->SetThumbSize(90);
    room->HorzScrollBar()->SetColor(RGBColor(255, 0, 0));
    room->HorzScrollBar()->SetStyle(ssFlat);
    QCoreApplication::processEvents();
    QCOMPARE(h->height(), 30);
    QCOMPARE(v->width(), 26);
    // The viewport loses the 30-pixel bar plus the frame on top and bottom, for example 300 - 30 -
    // 2 = 268 with a one-pixel frame.
    QCOMPARE(room->viewport()->height(), 300 - 30 - 2 * room->frameWidth());
    QCOMPARE(PartRect(h, QStyle::SC_ScrollBarAddLine).width(), 40);
    QCOMPARE(PartRect(h, QStyle::SC_ScrollBarSubLine).width(), 40);
    QCOMPARE(PartRect(h, QStyle::SC_ScrollBarSlider).width(), 90);
    // The default thumb is shorter than 90, so the width of 90 above can only come from
    // SetThumbSize.
    QVERIFY(systemThumb < 90);
    // The groove between the thumb and the right button shows the colour.
    const QImage look = h->grab().toImage();
    // Five pixels left of the right button, on the middle row, lies in the groove next to the
    // thumb.
    const QRect addLine = PartRect(h, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(QColor(look.pixel(addLine.left() - 5, h->height() / 2)), QColor(255, 0, 0));
    // Flat: no frame line at the bar's edge; regular: a frame line.
    QCOMPARE(QColor(look.pixel(addLine.left() - 5, 0)), QColor(255, 0, 0));
    room->HorzScrollBar()->SetStyle(ssRegular);
    QCoreApplication::processEvents();
    // In the regular style, row 0 at the same x is no longer the groove colour.
    QVERIFY(QColor(h->grab().toImage().pixel(addLine.left() - 5, 0)) != QColor(255, 0, 0));

    // Zero sizes and the parent colour give the platform's bar back.
    room->HorzScrollBar()->SetSize(0);
    room->HorzScrollBar()->SetButtonSize(0);
    room->HorzScrollBar()->SetThumbSize(0);
    room->HorzScrollBar()->SetParentColor(true);
    QCoreApplication::processEvents();
    // With every size at zero and the parent colour on, the horizontal bar drops its style sheet
    // and gets its platform thickness back.
    QVERIFY(h->styleSheet().isEmpty());
    QCOMPARE(h->height(), systemThickness);
    QVERIFY(!v->styleSheet().isEmpty()); // the other bar keeps its own look
}

void ControlTest::constraintsClamp() {
    TGraphConstraints c;
    int notified = 0;
    c.OnChange = [&] { ++notified; };
    // SetMinLeft(0) notifies nothing, while SetArea notifies once.
    c.SetMinLeft(0);
    QCOMPARE(notified, 0);
    c.SetArea({0, 0, 100, 100});
    QCOMPARE(notified, 1);
    c.MovingRect = {10, 10, 50, 50};
    struct Case {
        int dx, dy;
        // Selects which edges of MovingRect are held inside the area. With flags 0, the offset
        // passes through unchanged.
        uint8_t flags;
        int wantDx, wantDy;
    };
    // With the rect at 10..50: left and top limit -30 to -10, putting the edge at 0. Right and
    // bottom limit +80 to +50, putting the edge at 100. With all four flags, dy -5 stays, since
    // the top lands at 5.
    const Case cases[] = {
        {-30, -30, 0, -30, -30},
        {-30, -30, edgeLeft | edgeTop, -10, -10},
        {80, 80, edgeRight | edgeBottom, 50, 50},
        {80, -5, edgeLeft | edgeTop | edgeRight | edgeBottom, 50, -5},
    };
    for (const Case& k : cases) {
        int dx = k.dx, dy = k.dy;
        c.ClampOffset(dx, dy, k.flags);
        QCOMPARE(dx, k.wantDx);
        QCOMPARE(dy, k.wantDy);
    }
    QPoint p(-5, 150);
    // ClampPoint returns false when it had to move the point: (-5,150) becomes (0,100).
    // ContainsPoints still rejects x 100, so containment stops short of the right edge.
    QVERIFY(!c.ClampPoint(p));
    QCOMPARE(p, QPoint(0, 100));
    QVERIFY(c.ContainsPoints({{0, 0}, {99, 99}}));
    QVERIFY(!c.ContainsPoints({{100, 5}}));
}

void ControlTest::zoomToArea() {
    auto room = MakeRoom(400, 380);
    QVERIFY(!room->HorzScrollBar()->IsShown());
    const QSize client = room->viewport()->size();
    // Fitting an area the size of the viewport needs exactly 100 percent and succeeds.
    QVERIFY(room->ZoomToArea({0, 0, client.width(), client.height()}));
    QCOMPARE(room->Zoom(), 100);
    room->SetZoom(100);
    // A 1 by 1 area asks for more than the top zoom, so zoom stops at 36863 and the call returns
    // false.
    QVERIFY(!room->ZoomToArea({10, 10, 11, 11}));
    QCOMPARE(room->Zoom(), 36863);
    room->SetZoom(100);
    QVERIFY(!room->ZoomToArea({10, 10, 10, 50})); // no width: nothing to fit
    QCOMPARE(room->Zoom(), 100);
}

void ControlTest::gridDots() {
    // Without the board look the grid is on, with its default size of 8 graph units.
    auto room = MakeRoom(100, 100, false);
    room->SetColor(clWhite);
    QVERIFY(room->ShowGrid());
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    room->PaintClient(p, QRect(QPoint(3, 3), QPoint(19, 19)));
    p.end();
    const QRgb grey = Rgb(clGray);
    // Inside the painted rectangle (3,3) to (19,19), dots fall on multiples of 8. (12,8) is off
    // the grid, and (0,0) and (24,8) lie outside the rectangle, so they stay white.
    QCOMPARE(img.pixel(8, 8), grey);
    QCOMPARE(img.pixel(16, 16), grey);
    QCOMPARE(img.pixel(16, 8), grey);
    QCOMPARE(img.pixel(12, 8), Rgb(clWhite));
    QCOMPARE(img.pixel(0, 0), Rgb(clWhite));  // outside the painted area
    QCOMPARE(img.pixel(24, 8), Rgb(clWhite)); // likewise
}

// At a low zoom a fine grid shows every k-th dot only, at least three pixels apart, and still
// on multiples of the grid size.
void ControlTest::gridDotsKeepApartWhenZoomedOut() {
    auto room = MakeRoom(200, 200, false);
    room->SetColor(clWhite);
    room->SetGridSize(4);
    // At 5 percent a 4-unit grid would be 0.2 pixels apart, so the painter must thin the dots out.
    room->SetZoom(5);
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    room->PaintClient(p, img.rect());
    p.end();
    const QRgb grey = Rgb(clGray);
    QList<int> columns, rows;
    // Collects each distinct column and row that holds a grey pixel.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == grey) {
                if (!columns.contains(x))
                    columns << x;
                if (!rows.contains(y))
                    rows << y;
            }
    QVERIFY(columns.size() > 20);
    QVERIFY(rows.size() > 20);
    for (const QList<int>* list : {&columns, &rows}) {
        QList<int> sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        for (qsizetype i = 1; i < sorted.size(); ++i)
            QVERIFY2(sorted[i] - sorted[i - 1] >= 3, qPrintable(QString::number(sorted[i])));
    }
}

void ControlTest::drawOrder() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {20, 20, 120, 120});
    n->Brush()->SetColor(RGBColor(0, 0, 255));
    // The two points give one straight horizontal link at y 70 that crosses the tile's interior.
    TGraphLink* l = room->AddLink(TPoints{{0, 70}, {200, 70}});
    QVERIFY(l);
    l->Pen()->SetColor(RGBColor(255, 0, 0));
    // The default order draws links over nodes, so pixel (70,70) is the red link. doNodesOnTop
    // makes it the blue fill, and doLinksOnTop makes it red again.
    QCOMPARE(Paint(*room).pixel(70, 70), qRgb(255, 0, 0));
    room->SetDrawOrder(doNodesOnTop);
    QCOMPARE(Paint(*room).pixel(70, 70), qRgb(0, 0, 255));
    room->SetDrawOrder(doLinksOnTop);
    QCOMPARE(Paint(*room).pixel(70, 70), qRgb(255, 0, 0));
}

void ControlTest::hideSelection() {
    auto room = MakeRoom();
    auto* node = new CountingNode(room.get());
    node->SetBoundsRect({0, 0, 60, 75});
    node->AfterConstruction();
    node->SetSelected(true);
    QLineEdit elsewhere;
    elsewhere.show();
    // Focus is moved to another window, so the room has no focus when HideSelection is set.
    elsewhere.activateWindow();
    elsewhere.setFocus();
    QCoreApplication::processEvents();
    room->SetHideSelection(true);
    QVERIFY(!room->hasFocus());
    node->states = 0;
    Paint(*room);
    // With HideSelection set and no focus, the selected tile's state is not drawn at all. Cleared,
    // it is drawn once per paint.
    QCOMPARE(node->states, 0);
    room->SetHideSelection(false);
    Paint(*room);
    QCOMPARE(node->states, 1);
}

void ControlTest::renderToBitmap() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {10, 10, 70, 85});
    n->Pen()->SetColor(RGBColor(0, 128, 0));
    const QImage img = room->RenderToBitmap(room->Objects());
    // The tile spans 10..70 by 10..85. The image is 61 by 76, one pixel more than the width and
    // height, so the right and bottom edges are included. The green outline lands on both corner
    // pixels.
    QCOMPARE(img.size(), QSize(61, 76));
    QCOMPARE(img.format(), QImage::Format_RGB888);
    QCOMPARE(img.pixel(0, 0), qRgb(0, 128, 0));
    QCOMPARE(img.pixel(60, 75), qRgb(0, 128, 0));
    const QPicture pic = room->RenderToMetafile(room->Objects());
    // The metafile's bounding rectangle has the same 61 by 76 size as the bitmap.
    QCOMPARE(pic.boundingRect().size(), QSize(61, 76));
}

// Creates the application the shown, offscreen rooms need, then runs the private slots.
QTEST_MAIN(ControlTest)
#include "tst_canvas_control.moc"
