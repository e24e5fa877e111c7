// Links between nodes: defaults and decorations, construction and hooking with the
// permission and hook events, following moved nodes, point editing, captions, hit testing,
// and editing with the mouse (points, break points, ends) and the transformations.
#include "CanvasFixture.h"
#include "frontdesk/canvas/GraphGeometry.h"

#include <cmath>

using namespace vadu::canvas;
using namespace vadu::canvas::fixtures;

namespace {
struct Scene {
    std::unique_ptr<THotelRoom> room;
    TGraphNode* a;
    TGraphNode* b;
    QStringList events;
};

// Two unlocked nodes side by side, and a log of hook and unhook events.
std::unique_ptr<Scene> MakeScene() {
    // The Scene sits on the heap so the raw pointer captured by the two lambdas below stays valid
    // when the unique_ptr is returned and moved; moving the owner does not move the Scene itself.
    auto s = std::make_unique<Scene>();
    s->room = MakeRoom(600, 400);
    // Tile a spans x 0..60 and b spans x 300..360, both at y 0..75. A link between them therefore
    // runs level at y 37 from a's right edge to b's left edge.
    s->a = AddTile(*s->room, {0, 0, 60, 75});
    s->b = AddTile(*s->room, {300, 0, 360, 75});
    Scene* raw = s.get();
    // Each event is logged as "hook <ID>@<point index>". For a two-point link the start is index 0
    // and the end is index 1, and the tests compare these strings exactly.
    s->room->OnObjectHook = [raw](THotelRoom*, TGraphObject* o, TGraphLink*, int i) {
        raw->events << QString("hook %1@%2").arg(o->ID()).arg(i);
    };
    s->room->OnObjectUnhook = [raw](THotelRoom*, TGraphObject* o, TGraphLink*, int i) {
        raw->events << QString("unhook %1@%2").arg(o->ID()).arg(i);
    };
    return s;
}

// Returns the message of the refusal, or an empty string when CreateNew succeeded. On success the
// new link stays in the room.
QString CreateError(THotelRoom* room, TGraphObject* source, TGraphObject* target) {
    try {
        TGraphLink::CreateNew(room, source, {}, target);
    } catch (const EGraphInvalidOperation& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
} // namespace

// QTest runs each private slot as its own test case. Every slot builds a fresh scene, so no hooks
// or events carry over from one test to the next.
class LinksTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsAndDecorations();
    void creationAndPermission();
    void hookingRules();
    void linksFollowTheirNodes();
    void pointEditingUnhooks();
    void pointIndexErrors();
    void captions();
    void hitTesting();
    void assignCopiesTheEnds();
    void removingANodeReleasesItsLinks();
    void altClickInsertsAndRemovesPoints();
    void draggingAnEndRehooksIt();
    void rightButtonDropsABreakPoint();
    void fixedPointsAndHookedEnds();
    void normalize();
    void reverseAndTransformations();
};

void LinksTest::defaultsAndDecorations() {
    auto s = MakeScene();
    // A free link hooked to nothing, used here only to read the default styles and sizes.
    TGraphLink* l = s->room->AddLink(TPoints{{0, 0}, {100, 0}});
    QCOMPARE(l->BeginStyle(), lsNone);
    QCOMPARE(l->EndStyle(), lsArrow);
    QCOMPARE(l->BeginSize(), 6);
    QCOMPARE(l->EndSize(), 6);
    QCOMPARE(l->TextPosition(), -1);
    QCOMPARE(l->MovingPoint(), -1);
    // At the same size of 6, an arrow takes 14 pixels of the line's length and a circle takes 4.
    QCOMPARE(l->EndStyleSize(lsArrow, 6), 14);
    QCOMPARE(l->EndStyleSize(lsCircle, 6), 4);
    QPoint end;
    // EndStylePoints returns the decoration polygon for an end at (100, 0) with angle 0. Through
    // its last argument it reports where the line itself must stop.
    QCOMPARE(l->EndStylePoints({100, 0}, lsArrow, 6, 0, end),
             TPoints({{100, 0}, {87, -5}, {92, 0}, {87, 5}}));
    QCOMPARE(end, QPoint(92, 0)); // the line stops 8 pixels before the tip
    QCOMPARE(l->EndStylePoints({100, 0}, lsArrowSimple, 6, 0, end),
             TPoints({{88, -7}, {100, 0}, {88, 7}}));
    QCOMPARE(end, QPoint(100, 0));
    // The diamond reaches 4 pixels each way around the tip, and the line stops at its near corner
    // (96, 0).
    QCOMPARE(l->EndStylePoints({100, 0}, lsDiamond, 6, 0, end),
             TPoints({{96, 0}, {100, -4}, {104, 0}, {100, 4}}));
    QCOMPARE(end, QPoint(96, 0));
    // The circle comes back as the two corners of its bounding box, 4 pixels each way from the
    // tip.
    QCOMPARE(l->EndStylePoints({100, 0}, lsCircle, 6, 0, end), TPoints({{96, -4}, {104, 4}}));
    // The arrow is drawn: its wing lies in the link's pen colour, filled with its brush.
    l->Pen()->SetColor(clRed);
    // Pixel (92, 0) is where the line stops behind the arrow, and (50, 0) lies mid-line. Both must
    // show the pen colour.
    const QImage img = Paint(*s->room);
    QCOMPARE(img.pixel(92, 0), Rgb(clRed));
    QCOMPARE(img.pixel(50, 0), Rgb(clRed));
}

void LinksTest::creationAndPermission() {
    auto s = MakeScene();
    // Without goLinkable the source refuses the link: CreateNew throws, and the room still holds
    // only the two tiles.
    s->a->SetOptions(goSelectable | goShowCaption); // not linkable
    QCOMPARE(CreateError(s->room.get(), s->a, nullptr),
             QString("Cannot create link with the specified parameters"));
    QCOMPARE(s->room->Objects().Count(), 2);
    QCOMPARE(s->a->LinkOutputCount(), 0);
    s->a->SetOptions(goLinkable | goSelectable | goShowCaption);
    bool allow = false;
    // The handler ANDs with the incoming value, so it can only veto a link the room would allow.
    // It can never permit one the room already refused.
    s->room->OnCanLinkObjects = [&](THotelRoom*, TGraphLink*, TGraphObject*, TGraphObject*,
                                    bool& can) { can = can && allow; };
    QVERIFY(!CreateError(s->room.get(), s->a, s->b).isEmpty());
    QCOMPARE(s->a->LinkOutputCount(), 0);
    allow = true;
    // One inner point plus the two hooked ends gives three points. The tiles took IDs 1 and 2, so
    // the link gets 3.
    TGraphLink* l = TGraphLink::CreateNew(s->room.get(), s->a, {{150, 100}}, s->b);
    QCOMPARE(l->Source(), s->a);
    QCOMPARE(l->Target(), s->b);
    QCOMPARE(l->PointCount(), 3);
    QCOMPARE(s->a->LinkOutputCount(), 1);
    QCOMPARE(s->b->LinkInputCount(), 1);
    QCOMPARE(s->a->DependentCount(), 1);
    QCOMPARE(l->ID(), 3u);
    // The source is reported first at index 0, then the target at the last index, 2.
    QCOMPARE(s->events, QStringList({"hook 1@0", "hook 2@2"}));
}

void LinksTest::hookingRules() {
    auto s = MakeScene();
    TGraphLink* l = s->room->AddLink(TPoints{{100, 100}, {200, 100}});
    QVERIFY(l->Hook(1, s->b));
    QVERIFY(!l->Hook(0, s->b));   // the start may not take the object the end holds
    QVERIFY(l->Link(s->b, s->a)); // both ends at once may
    QCOMPARE(l->Source(), s->b);
    QCOMPARE(l->Target(), s->a);
    // Joining an object to itself, hooking the link to itself, or hooking null is each refused.
    QVERIFY(!l->Link(s->a, s->a));
    QVERIFY(!l->Hook(0, l));
    QVERIFY(!l->Hook(0, nullptr));
    // After those refusals the link still holds both ends from the successful Link call.
    QCOMPARE(l->HookCount(), 2);
    QCOMPARE(l->IndexOfHooked(s->a), 1);
    // An object the link does not hold, here the lookup of an ID missing from the room, gives -1.
    QCOMPARE(l->Unhook(s->room->LookupObject(99)), -1);
}

void LinksTest::linksFollowTheirNodes() {
    auto s = MakeScene();
    TGraphLink* l = TGraphLink::CreateNew(s->room.get(), s->a, {}, s->b);
    // y 37 is half the tile height of 75, rounded down.
    QCOMPARE(l->Points(), TPoints({{60, 37}, {300, 37}}));
    // After b moves down to y 200, the end lands on b's attach point as seen from the link's
    // start, on or below b's new top.
    s->b->SetBounds(300, 200, 60, 75);
    QCOMPARE(l->Points().back(), s->b->GetAttachPoint(l->Points().front()));
    QCOMPARE(l->Points().back().y() >= 200, true);
    // With gloFixedAnchorStartPoint the start follows a's centre rather than a point on a's edge.
    l->SetLinkOptions(gloFixedAnchorStartPoint);
    s->a->SetBounds(0, 100, 60, 75);
    QCOMPARE(l->Points().front(), s->a->GetCenter());
}

void LinksTest::pointEditingUnhooks() {
    auto s = MakeScene();
    TGraphLink* l = TGraphLink::CreateNew(s->room.get(), s->a, {}, s->b);
    s->events.clear();
    // Appending a point turns the old hooked end into an inner point, so b is released and the
    // unhook is logged at the old index 1.
    l->AddPoint({400, 200});
    QCOMPARE(l->Target(), nullptr);
    QCOMPARE(s->events, QStringList({"unhook 2@1"}));
    QCOMPARE(s->b->LinkInputCount(), 0);
    l->InsertPoint(1, {100, 100}); // an inner index unhooks nothing
    QCOMPARE(l->Source(), s->a);
    // Removing point 0 releases the source, and the next point becomes the start.
    l->RemovePoint(0);
    QCOMPARE(l->Source(), nullptr);
    QCOMPARE(l->PointCount(), 3);
    l->RemovePoint(7); // outside the points: nothing
    QCOMPARE(l->PointCount(), 3);
    // The source is hooked again so the next insert can show that a negative index also releases
    // it.
    QVERIFY(l->Hook(0, s->a));
    l->InsertPoint(-3, {5, 5}); // before the start: the source lets go
    QCOMPARE(l->Source(), nullptr);
    QCOMPARE(l->Points().front(), QPoint(5, 5));
}

void LinksTest::pointIndexErrors() {
    auto s = MakeScene();
    TGraphLink* l = s->room->AddLink(TPoints{{0, 0}, {10, 0}});
    // A two-point link accepts indexes 0 and 1. Both -1 and 2 lie just outside, and the thrown
    // message carries the bad index.
    for (int bad : {-1, 2}) {
        QString msg;
        try {
            l->GetPoints(bad);
        } catch (const EPointListError& e) {
            msg = e.what();
        }
        QCOMPARE(msg, QString("Invalid point index. (%1)").arg(bad));
    }
}

void LinksTest::captions() {
    auto s = MakeScene();
    // The segments are 3, 397 and 20 pixels long, so segment 1 is the longest.
    TGraphLink* l = s->room->AddLink(TPoints{{0, 200}, {3, 200}, {400, 200}, {420, 200}});
    l->SetText("caption");
    QVERIFY(l->HasTextRegion());
    QCOMPARE(l->TextLine(), 1); // the longest segment
    // Position 7 is past the last segment, and the caption falls back to the longest one.
    l->SetTextPosition(7);
    QCOMPARE(l->TextLine(), 1);
    l->SetTextPosition(0);
    QVERIFY(!l->HasTextRegion()); // too short for the caption between its margins
    QVERIFY(l->DisplayText().isEmpty());
    // Left to right and right to left, the caption stands upright above the line.
    l->SetTextPosition(1);
    QVERIFY(l->TextCenter().y() < 200);
    QVERIFY(l->TextRegion().boundingRect().bottom() < 200);
    // This link is drawn right to left, so its text angle is ±Pi. Its caption must still sit above
    // the line and match the size of the left-to-right caption.
    TGraphLink* back = s->room->AddLink(TPoints{{420, 300}, {0, 300}});
    back->SetText("caption");
    QVERIFY(std::fabs(std::fabs(back->TextAngle()) - Pi) < 1e-9);
    QVERIFY(back->TextCenter().y() < 300);
    QVERIFY(back->TextRegion().boundingRect().bottom() < 300);
    QCOMPARE(back->TextRegion().boundingRect().size(), l->TextRegion().boundingRect().size());
    // The centre of the caption's box hits both the caption and the body.
    QCOMPARE(back->HitTest(back->TextRegion().boundingRect().center()),
             uint32_t(htCaption | htBody));
    // A caption too long for its segment ends in "...".
    l->SetText(QString(200, u'x'));
    QVERIFY(l->DisplayText().endsWith("..."));
}

void LinksTest::hitTesting() {
    auto s = MakeScene();
    // An L-shaped link: segment 0 runs level at y 200, and segment 1 runs down at x 200.
    TGraphLink* l = s->room->AddLink(TPoints{{100, 200}, {200, 200}, {200, 300}});
    // While unselected, a hit next to the line reports only the body. Selection adds the segment
    // code together with the segment's index.
    QCOMPARE(l->HitTest({150, 202}), uint32_t(htBody));
    l->SetSelected(true);
    QCOMPARE(l->HitTest({150, 202}), HitCodeWithIndex(htSegment | htBody, 0));
    QCOMPARE(l->HitTest({201, 202}), HitCodeWithIndex(htPoint, 1)); // the point beats the segments
    // (150, 250) is 50 pixels from both segments, so it hits nothing.
    QCOMPARE(l->HitTest({150, 250}), uint32_t(htNone));
    // Rectangles are given as left, top, right, bottom. The first crosses y 200; the second sits
    // in the L's bend and touches neither segment.
    QVERIFY(l->IntersectsRect({150, 150, 160, 250}));
    QVERIFY(!l->IntersectsRect({120, 220, 180, 280}));
    // (190, 290) is 10 pixels from segment 1 and 90 from segment 0, so only segment 1 is within
    // the tolerance of 20.
    QCOMPARE(l->NearestSegment({190, 290}, 20), 1);
    // (199, 199) is within 2 pixels of point 1 at (200, 200).
    QCOMPARE(l->PointIndexNear({199, 199}, 2), 1);
}

void LinksTest::assignCopiesTheEnds() {
    auto s = MakeScene();
    // A link hooked only at its start, used as the source of Assign.
    TGraphLink* src = TGraphLink::CreateNew(s->room.get(), s->a, {{200, 200}}, nullptr);
    src->SetEndStyle(lsCircle);
    TGraphLink* copy = s->room->AddLink(TPoints{{0, 300}, {50, 300}});
    // Assign copies the hooks as well as the end style, so copy ends up hooked to a.
    copy->Assign(*src);
    QCOMPARE(copy->Source(), s->a);
    QCOMPARE(copy->Target(), nullptr);
    QCOMPARE(copy->EndStyle(), lsCircle);
    TGraphLink* endOnly = TGraphLink::CreateNew(s->room.get(), nullptr, {{200, 200}}, s->b);
    // Assigning from a link hooked only at its end releases copy's source. Afterwards a's single
    // output is src, and b's two inputs are endOnly and copy.
    copy->Assign(*endOnly);
    QCOMPARE(copy->Source(), nullptr);
    QCOMPARE(copy->Target(), s->b);
    QCOMPARE(s->a->LinkOutputCount(), 1);
    QCOMPARE(s->b->LinkInputCount(), 2);
}

void LinksTest::removingANodeReleasesItsLinks() {
    auto s = MakeScene();
    TGraphLink* l = TGraphLink::CreateNew(s->room.get(), s->a, {}, s->b);
    // Freeing a node releases the link's hook on it but keeps the link and its other end.
    s->a->Free();
    QCOMPARE(l->Source(), nullptr);
    QCOMPARE(l->Target(), s->b);
    // This also clears the link and b, leaving an empty room.
    s->room->RemoveAllObjects();
    QCOMPARE(s->room->Objects().Count(), 0);
}

void LinksTest::altClickInsertsAndRemovesPoints() {
    auto s = MakeScene();
    // Alt-clicking a selected link's segment inserts a point at the click and starts dragging it.
    // The link becomes the room's drag leader.
    TGraphLink* l = s->room->AddLink(TPoints{{100, 200}, {300, 200}});
    l->SetSelected(true);
    l->MouseDown(mbLeft, ssLeft | ssAlt, {200, 201});
    QCOMPARE(l->PointCount(), 3);
    QCOMPARE(l->Points()[1], QPoint(200, 201));
    QCOMPARE(l->MoveMode(), uint8_t(mmMovePoint));
    QCOMPARE(s->room->DragLeader(), l);
    // The drag moves the inserted point, and the release leaves it where the mouse was let go.
    l->MouseMove(ssLeft | ssAlt, {210, 250});
    l->MouseUp(mbLeft, 0, {210, 250});
    QCOMPARE(l->Points()[1], QPoint(210, 250));
    // Alt-clicking an inner point removes it and starts no drag.
    l->MouseDown(mbLeft, ssLeft | ssAlt, l->Points()[1]);
    QCOMPARE(l->PointCount(), 2);
    QVERIFY(!s->room->DragLeader());
    // Removing the only point of a one-point link removes the link.
    TGraphLink* dot = s->room->AddLink(TPoints{{50, 300}});
    dot->SetSelected(true);
    // The dot is hovered first, so the test can check that the hover is cleared once the link
    // goes.
    s->room->DoMouseMove(0, {50, 300});
    dot->MouseDown(mbLeft, ssLeft | ssAlt, {50, 300});
    // Link l remains. The three objects left are the two tiles and l, so the dot has been removed.
    QCOMPARE(s->room->Objects().IndexOf(l) >= 0, true);
    QCOMPARE(s->room->Objects().Count(), 3);
    QCOMPARE(s->room->HoverObject(), nullptr);
}

void LinksTest::draggingAnEndRehooksIt() {
    auto s = MakeScene();
    // Tile c covers x 300..360 and y 200..275, so (330, 230) lies inside it.
    TGraphNode* c = AddTile(*s->room, {300, 200, 360, 275});
    TGraphLink* l = TGraphLink::CreateNew(s->room.get(), s->a, {}, s->b);
    l->SetSelected(true);
    s->events.clear();
    const QPoint end = l->Points().back();
    // Pressing on the hooked end releases the target at once, before any move.
    l->MouseDown(mbLeft, ssLeft, end);
    QCOMPARE(s->events, QStringList({"unhook 2@1"}));
    l->MouseMove(ssLeft, {330, 230});
    QVERIFY(l->HookAllowed());
    // Releasing over c hooks the end to c at index 1.
    l->MouseUp(mbLeft, 0, {330, 230});
    QCOMPARE(l->Target(), c);
    QCOMPARE(s->events.last(), QString("hook 3@1"));
    // With Alt held at the release the end stays free.
    const QPoint end2 = l->Points().back();
    l->MouseDown(mbLeft, ssLeft, end2);
    // With Alt held during the move, HookAllowed is false, and the release leaves the end free
    // even though (320, 40) lies inside b.
    l->MouseMove(ssLeft | ssAlt, {320, 40});
    QVERIFY(!l->HookAllowed());
    l->MouseUp(mbLeft, ssAlt, {320, 40});
    QCOMPARE(l->Target(), nullptr);
}

void LinksTest::rightButtonDropsABreakPoint() {
    auto s = MakeScene();
    TGraphLink* l = s->room->AddLink(TPoints{{100, 200}, {300, 200}});
    l->SetSelected(true);
    // Pressing the end of the selected two-point link starts dragging point 1.
    l->MouseDown(mbLeft, ssLeft, {300, 200});
    QCOMPARE(l->MovingPoint(), 1);
    l->MouseMove(ssLeft, {300, 300});
    // A right click during the drag drops a break point where the end is. The dragged end becomes
    // index 2.
    l->MouseDown(mbRight, ssLeft | ssRight, {300, 300});
    QCOMPARE(l->PointCount(), 3);
    QCOMPARE(l->Points()[1], QPoint(300, 300));
    QCOMPARE(l->MovingPoint(), 2);
    QVERIFY(s->room->DragLeader() == l);
    l->MouseUp(mbRight, ssLeft, {300, 300}); // ignored while the end is dragged
    QVERIFY(s->room->DragLeader() == l);
    l->MouseMove(ssLeft, {400, 300});
    // The left release ends the drag, with the end at the last position moved to.
    l->MouseUp(mbLeft, 0, {400, 300});
    QCOMPARE(l->Points().back(), QPoint(400, 300));
}

void LinksTest::fixedPointsAndHookedEnds() {
    auto s = MakeScene();
    TGraphLink* l = s->room->AddLink(TPoints{{100, 200}, {200, 250}, {300, 200}});
    l->SetSelected(true);
    // With gloFixedBreakPoints, neither dragging segment 0 at (150, 225) nor Alt-clicking it may
    // change the points.
    l->SetLinkOptions(gloFixedBreakPoints);
    const TPoints before = l->Points();
    l->MouseDown(mbLeft, ssLeft, {150, 225});
    l->MouseMove(ssLeft, {170, 260});
    l->MouseUp(mbLeft, 0, {170, 260});
    l->MouseDown(mbLeft, ssLeft | ssAlt, {150, 225});
    QCOMPARE(l->Points(), before);
    // A segment whose end is hooked does not move the whole link.
    TGraphLink* h = TGraphLink::CreateNew(s->room.get(), s->a, {{200, 37}}, nullptr);
    h->SetSelected(true);
    const TPoints hb = h->Points();
    // (100, 37) lies on the segment that starts at a. Pressing there starts no drag, so the move
    // that follows changes nothing.
    h->MouseDown(mbLeft, ssLeft, {100, 37});
    QVERIFY(!s->room->DragLeader());
    h->MouseMove(ssLeft, {100, 80});
    QCOMPARE(h->Points(), hb);
}

void LinksTest::normalize() {
    auto s = MakeScene();
    TGraphLink* l = s->room->AddLink(TPoints{{0, 0}, {50, 1}, {100, 0}});
    // (50, 1) lies close enough to the straight line from (0, 0) to (100, 0) to be dropped. (50,
    // 30) is too far away, so that call returns false and keeps all three points.
    QVERIFY(l->Normalize(npStraightPoints));
    QCOMPARE(l->Points(), TPoints({{0, 0}, {100, 0}}));
    TGraphLink* bent = s->room->AddLink(TPoints{{0, 0}, {50, 30}, {100, 0}});
    QVERIFY(!bent->Normalize(npStraightPoints));
    QCOMPARE(bent->PointCount(), 3);
    TGraphLink* close = s->room->AddLink(TPoints{{0, 0}, {2, 1}, {100, 0}, {101, 1}});
    // Points close to their neighbours are merged, here (2, 1) and (100, 0), leaving only the
    // first and last points.
    QVERIFY(close->Normalize(npClosePoints));
    QCOMPARE(close->Points(), TPoints({{0, 0}, {101, 1}}));
}

void LinksTest::reverseAndTransformations() {
    auto s = MakeScene();
    TGraphLink* l = s->room->AddLink(TPoints{{100, 100}, {200, 100}, {200, 200}, {300, 200}});
    // The caption is on segment 0 of three. After Reverse the segments are counted from the other
    // end, so it is on segment 2.
    l->SetTextPosition(0);
    l->Reverse();
    QCOMPARE(l->TextPosition(), 2);
    QCOMPARE(l->Points().front(), QPoint(300, 200));
    TGraphLink* free = s->room->AddLink(TPoints{{100, 100}, {200, 100}});
    // A quarter turn about (100, 100) swings the other end from (200, 100) to (100, 200).
    QVERIFY(free->Rotate({100, 100}, Pi / 2));
    QCOMPARE(free->Points(), TPoints({{100, 100}, {100, 200}}));
    // Scaling by 2 about the midpoint (100, 150) stretches the 100-pixel link to 200, so it runs
    // from y 50 to 250.
    QVERIFY(free->Scale(2));
    QCOMPARE(free->Points(), TPoints({{100, 50}, {100, 250}}));
    QVERIFY(!free->Rotate({0, 0}, Pi)); // would leave the constraints box
    // A hooked link keeps its shape; reversing it keeps the objects' lists right.
    TGraphLink* h = TGraphLink::CreateNew(s->room.get(), s->a, {}, s->b);
    const TPoints hp = h->Points();
    // A link hooked at both ends refuses to rotate and keeps its points.
    QVERIFY(!h->Rotate({0, 0}, 0.5));
    QCOMPARE(h->Points(), hp);
    s->events.clear();
    // Reverse swaps the ends and the objects' input and output lists without firing hook or unhook
    // events.
    h->Reverse();
    QCOMPARE(h->Source(), s->b);
    QCOMPARE(s->b->LinkOutputCount(), 1);
    QCOMPARE(s->b->LinkInputCount(), 0);
    QCOMPARE(s->a->LinkInputCount(), 1);
    QVERIFY(s->events.isEmpty());
    // Freeing the link removes it from the dependents of both tiles.
    h->Free();
    QCOMPARE(s->a->DependentCount(), 0);
    QCOMPARE(s->b->DependentCount(), 0);
    s->a->SetBounds(0, 300, 60, 75); // no freed link is told about it
}

QTEST_MAIN(LinksTest)
#include "tst_canvas_links.moc"
