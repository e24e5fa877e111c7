// Mouse and keyboard on the canvas: clicks and menus on tiles, the rubber band, modes, Tab
// navigation, arrow keys, adding with the mouse, and cancelling a drag.
#include "CanvasFixture.h"

#include <QMenu>

using namespace vadu::canvas;
using namespace vadu::canvas::fixtures;

namespace {
// The room owns the tiles; tiles holds the raw pointers AddTile returned, in the order they were
// added, which is also their ID order (1, 2, 3).
struct Board {
    std::unique_ptr<THotelRoom> room;
    std::vector<TGraphNode*> tiles;
};

// Three tiles in a row, 60 x 75 with 2-pixel gaps, locked as on the boards.
Board MakeBoard(bool locked = true) {
    Board b{MakeRoom(400, 300), {}};
    // The tiles span x 0 to 60, 62 to 122 and 124 to 184, with y from 20 to 95.
    for (int i = 0; i < 3; ++i)
        b.tiles.push_back(AddTile(*b.room, {i * 62, 20, i * 62 + 60, 95}));
    b.room->SetLockNodes(locked);
    return b;
}

QPoint Centre(const TGraphNode* n) {
    return n->GetCenter();
}
} // namespace

// Most tests call DoMouseDown, DoMouseMove and DoMouseUp directly with ss* shift-state flags. The
// rest send real Qt events to the viewport, in client coordinates that GraphToClientPoint
// computes.
class InteractionTest : public QObject {
    Q_OBJECT
private slots:
    void clickSelectsAndReportsTheTile();
    void rightClickSelectsAndOpensTheMenu();
    void hoverEnterAndLeave();
    void doubleClickOnEmptySpaceStartsNoRubberBand();
    void rubberBandBothDirections();
    void rubberBandWithShiftAndCtrl();
    void altRubberBandZooms();
    void viewModeSelectsNothing();
    void addNodeWithTheMouse();
    void addLinkWithTheMouse();
    void clearingDuringAnAddition();
    void tabOrder();
    void arrowKeysMoveBetweenTilesOrScrollWhenPanning();
    void clicksActOnTheTileUnderThePointer();
    void enterAndMenuKeysActOnTheCurrentTile();
    void cancelledDragPutsEverythingBack();
    void lockedTilesDoNotMove();
    void clickHandlerMayRebuildTheBoard();
};

void InteractionTest::clickSelectsAndReportsTheTile() {
    Board b = MakeBoard();
    TGraphObject* clicked = nullptr;
    TGraphObject* doubleClicked = nullptr;
    b.room->OnObjectClick = [&](THotelRoom*, TGraphObject* o) { clicked = o; };
    b.room->OnObjectDblClick = [&](THotelRoom*, TGraphObject* o) { doubleClicked = o; };
    const QPoint p = b.room->GraphToClientPoint(Centre(b.tiles[1]).x(), Centre(b.tiles[1]).y());
    QTest::mouseClick(b.room->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(clicked, b.tiles[1]);
    QVERIFY(b.tiles[1]->Selected());
    QCOMPARE(b.room->SelectedObjects().Count(), 1);
    QTest::mouseDClick(b.room->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(doubleClicked, b.tiles[1]);
    // The double click on a locked tile neither moves it nor starts a drag.
    QCOMPARE(b.tiles[1]->Left(), 62); // locked: nothing moved
}

void InteractionTest::rightClickSelectsAndOpensTheMenu() {
    Board b = MakeBoard();
    b.tiles[0]->SetSelected(true);
    QMenu menu;
    menu.addAction(QStringLiteral("手牌开单"));
    b.room->SetObjectPopupMenu(&menu);
    TGraphObject* popupFor = nullptr;
    // The handler receives the object, a point and a flag; leaving the flag unset lets the canvas
    // show the menu.
    b.room->OnObjectContextPopup = [&](THotelRoom*, TGraphObject* o, QPoint, bool&) {
        popupFor = o;
    };
    const QPoint p = b.room->GraphToClientPoint(Centre(b.tiles[2]).x(), Centre(b.tiles[2]).y());
    b.room->DoMouseDown(mbRight, ssRight, p);
    b.room->DoMouseUp(mbRight, 0, p);
    // A right click on tiles[2] replaces the earlier selection of tiles[0] and opens the menu set
    // with SetObjectPopupMenu.
    QVERIFY(b.room->DoContextPopup(p));
    QCOMPARE(popupFor, b.tiles[2]);
    QVERIFY(b.tiles[2]->Selected());
    QVERIFY(!b.tiles[0]->Selected());
    QVERIFY(menu.isVisible());
    menu.hide();
    // A handler that takes the request keeps the menu closed.
    b.room->OnObjectContextPopup = [&](THotelRoom*, TGraphObject*, QPoint, bool& handled) {
        handled = true;
    };
    // DoContextPopup still returns true when the handler has taken the request; only the menu
    // stays closed.
    QVERIFY(b.room->DoContextPopup(p));
    QVERIFY(!menu.isVisible());
}

void InteractionTest::hoverEnterAndLeave() {
    Board b = MakeBoard();
    QStringList log;
    b.room->OnObjectMouseEnter = [&](THotelRoom*, TGraphObject* o) {
        log << QString("in %1").arg(o->ID());
    };
    b.room->OnObjectMouseLeave = [&](THotelRoom*, TGraphObject* o) {
        log << QString("out %1").arg(o->ID());
    };
    // The second move stays inside tile 1 and logs nothing. The move to (70, 30) logs the leave of
    // tile 1 before the enter of tile 2. Empty space logs only the leave.
    b.room->DoMouseMove(0, {10, 30});
    b.room->DoMouseMove(0, {12, 31});
    b.room->DoMouseMove(0, {70, 30});
    b.room->DoMouseMove(0, {300, 250});
    QCOMPARE(log, QStringList({"in 1", "out 1", "in 2", "out 2"}));
    QCOMPARE(b.room->ScreenCursor(), crDefault);
    b.room->DoMouseMove(0, {10, 30});
    QCOMPARE(b.room->ScreenCursor(), crHandPoint); // a locked tile shows the pointing hand
}

void InteractionTest::doubleClickOnEmptySpaceStartsNoRubberBand() {
    Board b = MakeBoard();
    // A press that carries ssDouble on empty space does not start a rubber band; a plain press
    // does, and the release ends it.
    b.room->DoMouseDown(mbLeft, ssLeft | ssDouble, {300, 250});
    QVERIFY(!b.room->SelectionFrameActive());
    b.room->DoMouseDown(mbLeft, ssLeft, {300, 250});
    QVERIFY(b.room->SelectionFrameActive());
    b.room->DoMouseUp(mbLeft, 0, {300, 250});
    QVERIFY(!b.room->SelectionFrameActive());
}

void InteractionTest::rubberBandBothDirections() {
    Board b = MakeBoard(false);
    auto selectedIds = [&] {
        QList<uint32_t> ids;
        for (int i = 0; i < b.room->SelectedObjects().Count(); ++i)
            ids << b.room->SelectedObjects()[i]->ID();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // The band from x 70 to 200 only partly covers tile 2 (62 to 122), yet tile 2 is taken, so
    // overlap is enough. Tile 1 (0 to 60) lies outside.
    const QPoint from(70, 5), to(200, 150);
    b.room->DoMouseDown(mbLeft, ssLeft, from);
    b.room->DoMouseMove(ssLeft, to);
    b.room->DoMouseUp(mbLeft, 0, to);
    const QList<uint32_t> rightward = selectedIds();
    QCOMPARE(rightward, QList<uint32_t>({2, 3}));
    b.room->SelectedObjects().Clear();
    // The band is dragged from the top right to the bottom left; the normalised rectangle selects
    // the same tiles.
    b.room->DoMouseDown(mbLeft, ssLeft, {200, 5});
    b.room->DoMouseMove(ssLeft, {70, 150});
    b.room->DoMouseUp(mbLeft, 0, {70, 150});
    QCOMPARE(selectedIds(), rightward);
}

void InteractionTest::rubberBandWithShiftAndCtrl() {
    Board b = MakeBoard(false);
    // The link runs along y = 150, below the tiles, so only the bands that reach that far take it.
    TGraphLink* link = b.room->AddLink(TPoints{{0, 150}, {180, 150}});
    QVERIFY(link);
    b.tiles[0]->SetSelected(true);
    b.tiles[1]->SetSelected(true);
    // Shift flips what lies inside and keeps the rest.
    b.room->DoMouseDown(mbLeft, ssLeft, {70, 5});
    // The modifiers come from the move and the release, not from the press.
    b.room->DoMouseMove(ssLeft | ssShift, {200, 100});
    b.room->DoMouseUp(mbLeft, ssShift, {200, 100});
    QVERIFY(b.tiles[0]->Selected());
    QVERIFY(!b.tiles[1]->Selected());
    QVERIFY(b.tiles[2]->Selected());
    // Ctrl takes nodes only.
    b.room->DoMouseDown(mbLeft, ssLeft, {390, 290});
    // This band reaches from the bottom right corner to (1, 1), so it covers the link and every
    // tile.
    b.room->DoMouseMove(ssLeft | ssCtrl, {1, 1});
    b.room->DoMouseUp(mbLeft, ssCtrl, {1, 1});
    QVERIFY(!link->Selected());
    QVERIFY(b.tiles[0]->Selected() && b.tiles[1]->Selected() && b.tiles[2]->Selected());
    b.room->DoMouseDown(mbLeft, ssLeft, {390, 290});
    b.room->DoMouseMove(ssLeft, {1, 1});
    b.room->DoMouseUp(mbLeft, 0, {1, 1});
    QVERIFY(link->Selected());
}

void InteractionTest::altRubberBandZooms() {
    Board b = MakeBoard();
    b.room->DoMouseDown(mbLeft, ssLeft, {300, 5});
    b.room->DoMouseMove(ssLeft | ssAlt, {300, 120});
    // An Alt band of zero width leaves the zoom at 100.
    b.room->DoMouseUp(mbLeft, ssAlt, {300, 120}); // zero width: no zoom
    QCOMPARE(b.room->Zoom(), 100);
    b.room->DoMouseDown(mbLeft, ssLeft, {0, 5});
    b.room->DoMouseMove(ssLeft | ssAlt, {100, 95});
    b.room->DoMouseUp(mbLeft, ssAlt, {100, 95});
    // An Alt band zooms in on its area instead of selecting, even though it covers tiles.
    QVERIFY(b.room->Zoom() > 100);
    QCOMPARE(b.room->SelectedObjects().Count(), 0);
}

void InteractionTest::viewModeSelectsNothing() {
    Board b = MakeBoard(false);
    // In view mode, neither a click on a tile nor a band selects anything.
    b.room->SetCommandMode(ModeView);
    b.room->DoMouseDown(mbLeft, ssLeft, {30, 50});
    b.room->DoMouseUp(mbLeft, 0, {30, 50});
    QCOMPARE(b.room->SelectedObjects().Count(), 0);
    b.room->DoMouseDown(mbLeft, ssLeft, {300, 250});
    b.room->DoMouseMove(ssLeft, {0, 0});
    b.room->DoMouseUp(mbLeft, 0, {0, 0});
    QCOMPARE(b.room->SelectedObjects().Count(), 0);
}

void InteractionTest::addNodeWithTheMouse() {
    Board b = MakeBoard(false);
    b.tiles[0]->SetSelected(true);
    int modeChanges = 0;
    b.room->OnCommandModeChange = [&](THotelRoom*) { ++modeChanges; };
    // Entering the add-node mode clears the selection.
    b.room->SetCommandMode(ModeAddNode);
    QCOMPARE(b.room->SelectedObjects().Count(), 0);
    b.room->SetSnapToGrid(true);
    // The press creates the new node at once as the drag leader; the release finishes it and
    // returns to select mode.
    b.room->DoMouseDown(mbLeft, ssLeft, {203, 150});
    QVERIFY(b.room->DragLeader());
    b.room->DoMouseMove(ssLeft, {260, 190});
    b.room->DoMouseUp(mbLeft, 0, {260, 190});
    QCOMPARE(b.room->CommandMode(), ModeSelect);
    QCOMPARE(b.room->Objects().Count(), 4);
    auto* added = static_cast<TGraphNode*>(b.room->Objects()[3]);
    // With snapping on, a grid of 8 moves 203 to 200 and 150 to 152, and the dragged corner at 260
    // ends at 264.
    QCOMPARE(added->Left(), 200); // snapped to the grid of 8
    QCOMPARE(added->Top(), 152);
    QCOMPARE(added->Left() + added->Width(), 264);
    QVERIFY(added->Selected());
    // One change going into ModeAddNode and one going back to ModeSelect.
    QCOMPARE(modeChanges, 2);
}

void InteractionTest::addLinkWithTheMouse() {
    Board b = MakeBoard(false);
    b.room->SetCommandMode(ModeAddLink);
    const QPoint from = b.room->GraphToClientPoint(30, 50),
                 to = b.room->GraphToClientPoint(150, 60);
    b.room->DoMouseDown(mbLeft, ssLeft, from);
    // A press on a tile in add-link mode starts a link from that tile and makes it the drag
    // leader.
    auto* link = dynamic_cast<TGraphLink*>(b.room->DragLeader());
    QVERIFY(link);
    QCOMPARE(link->Source(), b.tiles[0]);
    b.room->DoMouseMove(ssLeft, to);
    b.room->DoMouseUp(mbLeft, 0, to);
    QCOMPARE(b.room->CommandMode(), ModeSelect);
    QCOMPARE(link->Source(), b.tiles[0]);
    // The release at graph x 150 lies inside tiles[2] (124 to 184), which becomes the target.
    QCOMPARE(link->Target(), b.tiles[2]);
    // Both ends sit on the outlines of their tiles.
    QCOMPARE(link->Points().front().x(), 60);
    QCOMPARE(link->Points().back().x(), 124);
}

void InteractionTest::clearingDuringAnAddition() {
    Board b = MakeBoard(false);
    b.room->SetCommandMode(ModeAddNode);
    b.room->DoMouseDown(mbLeft, ssLeft, {250, 200});
    QVERIFY(b.room->DragLeader());
    // The canvas is cleared while the new node is still being dragged out: the cancelled
    // addition does not free the node a second time.
    b.room->RemoveAllObjects();
    QVERIFY(!b.room->DragLeader());
    QCOMPARE(b.room->Objects().Count(), 0);
    // Clearing also ends the addition and returns to select mode, so the later move and release
    // add nothing.
    QCOMPARE(b.room->CommandMode(), ModeSelect);
    b.room->DoMouseMove(ssLeft, {260, 210});
    b.room->DoMouseUp(mbLeft, 0, {260, 210});
    QCOMPARE(b.room->Objects().Count(), 0);
}

void InteractionTest::tabOrder() {
    Board b = MakeBoard();
    b.room->setFocus();
    // Tab with nothing selected selects the first tile, and the canvas keeps focus instead of
    // passing Tab on to the next widget.
    QTest::keyClick(b.room.get(), Qt::Key_Tab);
    QCOMPARE(b.room->SelectedObjects().Count(), 1);
    QCOMPARE(b.room->SelectedObjects()[0], b.tiles[0]);
    QVERIFY(b.room->hasFocus());
    QTest::keyClick(b.room.get(), Qt::Key_Tab);
    QCOMPARE(b.room->SelectedObjects()[0], b.tiles[1]);
    b.room->SelectedObjects().Clear();
    // Shift+Tab with nothing selected goes backward, to the last tile.
    QVERIFY(b.room->HandleKey(VK_TAB, ssShift));
    QCOMPARE(b.room->SelectedObjects()[0], b.tiles[2]);
    // Objects that cannot be selected are passed over; none at all gives up.
    b.tiles[0]->SetOptions(goShowCaption);
    QVERIFY(b.room->HandleKey(VK_TAB, 0));
    QCOMPARE(b.room->SelectedObjects()[0], b.tiles[1]);
    for (TGraphNode* t : b.tiles)
        t->SetOptions(goShowCaption);
    QVERIFY(!b.room->SelectAdjacentObject(false));
}

void InteractionTest::arrowKeysMoveBetweenTilesOrScrollWhenPanning() {
    Board b = MakeBoard();
    // A second row: one tile under the middle one of the first, one far below.
    b.tiles.push_back(AddTile(*b.room, {62, 97, 122, 172}));
    b.tiles.push_back(AddTile(*b.room, {0, 800, 60, 875}));
    QVERIFY(b.room->VertScrollBar()->IsShown());
    QList<uint32_t> clicked;
    b.room->OnObjectClick = [&](THotelRoom*, TGraphObject* o) { clicked << o->ID(); };
    b.room->setFocus();
    // Nothing current: the first arrow takes the first tile.
    QTest::keyClick(b.room.get(), Qt::Key_Right);
    QCOMPARE(b.room->CurrentObject(), b.tiles[0]);
    struct Step {
        Qt::Key key;
        int tile; // where the key leads
    };
    const Step steps[] = {
        {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, // the row's end stays
        {Qt::Key_Down, 3},                                          // straight down beats aside
        {Qt::Key_Up, 1},    {Qt::Key_Left, 0},  {Qt::Key_Down, 3},
        {Qt::Key_Down, 4},  {Qt::Key_Up, 3},
    };
    for (const Step& step : steps) {
        QTest::keyClick(b.room.get(), step.key);
        // Each key also moves the selection, so exactly one tile is selected after every step.
        QCOMPARE(b.room->CurrentObject(), b.tiles[size_t(step.tile)]);
        QCOMPARE(b.room->SelectedObjects().Count(), 1);
    }
    // Every tile reached was clicked (a board marks it); a key that stays clicks nothing.
    QCOMPARE(clicked, QList<uint32_t>({1, 2, 3, 4, 2, 1, 4, 5, 4}));
    QVERIFY(b.room->hasFocus());
    // The far tile was brought into view when reached.
    QTest::keyClick(b.room.get(), Qt::Key_Down);
    QVERIFY(b.room->VertScrollBar()->Position() > 0);

    // Panning: the arrows scroll the view instead.
    b.room->VertScrollBar()->SetPosition(0);
    b.room->SetCommandMode(ModePan);
    QVERIFY(b.room->HandleKey(VK_DOWN, 0));
    // While panning, each arrow scrolls by 8. The second Up stops at 0 and is still reported as
    // handled.
    QCOMPARE(b.room->VertScrollBar()->Position(), 8);
    QVERIFY(b.room->HandleKey(VK_UP, 0));
    QVERIFY(b.room->HandleKey(VK_UP, 0));
    QCOMPARE(b.room->VertScrollBar()->Position(), 0);
    // Panning with the mouse moves the view against the pointer.
    b.room->DoMouseDown(mbLeft, ssLeft, {100, 200});
    b.room->DoMouseMove(ssLeft, {100, 150});
    // Dragging the pointer 50 pixels up scrolls the view 50 pixels down.
    QCOMPARE(b.room->VertScrollBar()->Position(), 50);
}

// After a rubber band has selected every tile, a click, double click or right click on the
// last one reports that one, not the first of the band.
void InteractionTest::clicksActOnTheTileUnderThePointer() {
    Board b = MakeBoard();
    QMenu menu;
    menu.addAction(QStringLiteral("消费下单"));
    b.room->SetObjectPopupMenu(&menu);
    QList<uint32_t> log;
    b.room->OnObjectClick = [&](THotelRoom*, TGraphObject* o) { log << o->ID(); };
    b.room->OnObjectDblClick = [&](THotelRoom*, TGraphObject* o) { log << 100 + o->ID(); };
    b.room->OnObjectContextPopup = [&](THotelRoom*, TGraphObject* o, QPoint, bool& handled) {
        log << 200 + o->ID();
        handled = true;
    };
    int canvasClicks = 0;
    b.room->OnClick = [&](THotelRoom*) { ++canvasClicks; };
    QWidget* viewport = b.room->viewport();
    // Presses in the empty bottom right corner, then drags to (1, 1) so the band covers all three
    // tiles.
    const auto band = [&] {
        QTest::mousePress(viewport, Qt::LeftButton, {}, {390, 290});
        // The move carries Qt::LeftButton in its buttons, so the canvas treats it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), viewport->mapToGlobal(QPointF(1, 1)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, {1, 1});
        QCOMPARE(b.room->SelectedObjects().Count(), 3);
    };
    const QPoint last = b.room->GraphToClientPoint(Centre(b.tiles[2]).x(), Centre(b.tiles[2]).y());
    band();
    QVERIFY(log.isEmpty()); // a band is no click on a tile
    // The band still fires OnClick for the canvas once, but no tile handler.
    QCOMPARE(canvasClicks, 1);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, last);
    band();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, last);
    band();
    QContextMenuEvent right(QContextMenuEvent::Mouse, last, viewport->mapToGlobal(last));
    QCoreApplication::sendEvent(viewport, &right);
    QVERIFY(log.contains(3) && log.contains(103) && log.contains(203));
    // Every entry must belong to ID 3, the tile under the pointer, whatever the selection order of
    // the band.
    for (uint32_t id : log)
        QCOMPARE(id % 100, 3u);
    // The keys go on from the tile clicked last.
    QCOMPARE(b.room->CurrentObject(), b.tiles[2]);
}

void InteractionTest::enterAndMenuKeysActOnTheCurrentTile() {
    Board b = MakeBoard();
    QMenu menu;
    menu.addAction(QStringLiteral("收缴押金"));
    b.room->SetObjectPopupMenu(&menu);
    TGraphObject* doubleClicked = nullptr;
    TGraphObject* popupFor = nullptr;
    b.room->OnObjectDblClick = [&](THotelRoom*, TGraphObject* o) { doubleClicked = o; };
    b.room->OnObjectContextPopup = [&](THotelRoom*, TGraphObject* o, QPoint, bool&) {
        popupFor = o;
    };
    b.room->setFocus();
    // Nothing current: Enter does nothing.
    QTest::keyClick(b.room.get(), Qt::Key_Return);
    QVERIFY(!doubleClicked);
    QTest::keyClick(b.room.get(), Qt::Key_Tab);
    // Tab makes tiles[0] current, and Right moves on to tiles[1].
    QTest::keyClick(b.room.get(), Qt::Key_Right);
    QTest::keyClick(b.room.get(), Qt::Key_Return);
    QCOMPARE(doubleClicked, b.tiles[1]);
    doubleClicked = nullptr;
    // The keypad Enter acts like Return, as a double click on the current tile.
    QTest::keyClick(b.room.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(doubleClicked, b.tiles[1]);
    struct MenuKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const MenuKey& k :
         {MenuKey{Qt::Key_Menu, Qt::NoModifier}, MenuKey{Qt::Key_F10, Qt::ShiftModifier}}) {
        popupFor = nullptr;
        QTest::keyClick(b.room.get(), k.key, k.modifiers);
        QCOMPARE(popupFor, b.tiles[1]);
        QVERIFY(menu.isVisible());
        // Beside the tile, where a right click on it would open it.
        const TRect r = b.tiles[1]->GetBoundsRect();
        // The tile's graph corner is mapped to client and then to global coordinates, the same
        // coordinates as menu.pos().
        const QRect tile(b.room->viewport()->mapToGlobal(b.room->GraphToClientPoint(r.Left, r.Top)),
                         QSize(r.Right - r.Left, r.Bottom - r.Top));
        QVERIFY(tile.contains(menu.pos()));
        menu.hide();
    }
    // The keyboard's own context-menu event (the Menu key where the platform sends one).
    popupFor = nullptr;
    // A keyboard-reason event at the room's origin still goes to the current tile, not to whatever
    // lies under that point.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, {0, 0}, b.room->mapToGlobal(QPoint()));
    QCoreApplication::sendEvent(b.room.get(), &byKey);
    QCOMPARE(popupFor, b.tiles[1]);
    menu.hide();
}

void InteractionTest::cancelledDragPutsEverythingBack() {
    Board b = MakeBoard(false);
    for (TGraphNode* t : b.tiles)
        t->SetSelected(true);
    std::vector<TRect> before;
    for (TGraphNode* t : b.tiles)
        before.push_back(t->GetBoundsRect());
    bool cancelled = false;
    b.room->OnObjectEndDrag = [&](THotelRoom*, TGraphObject*, uint32_t, bool c) { cancelled = c; };
    const QPoint start = b.room->GraphToClientPoint(Centre(b.tiles[0]).x(), Centre(b.tiles[0]).y());
    b.room->DoMouseDown(mbLeft, ssLeft, start);
    QCOMPARE(b.room->DragLeader(), b.tiles[0]);
    // Dragging the leader moves every selected tile by the same amount.
    b.room->DoMouseMove(ssLeft, start + QPoint(40, 30));
    QCOMPARE(b.tiles[2]->Left(), before[2].Left + 40);
    // Changing the mode mid-drag cancels it: OnObjectEndDrag is told so, each tile gets its old
    // bounds back, and the drag leader is cleared.
    b.room->SetCommandMode(ModePan);
    QVERIFY(cancelled);
    for (size_t i = 0; i < b.tiles.size(); ++i)
        QCOMPARE(b.tiles[i]->GetBoundsRect(), before[i]);
    QVERIFY(!b.room->DragLeader());
}

void InteractionTest::lockedTilesDoNotMove() {
    Board b = MakeBoard(true);
    const QPoint start = b.room->GraphToClientPoint(30, 50);
    // On a locked tile the press still selects it, but the drag moves nothing.
    b.room->DoMouseDown(mbLeft, ssLeft, start);
    b.room->DoMouseMove(ssLeft, start + QPoint(50, 50));
    b.room->DoMouseUp(mbLeft, 0, start + QPoint(50, 50));
    QCOMPARE(b.tiles[0]->GetBoundsRect(), TRect(0, 20, 60, 95));
    QVERIFY(b.tiles[0]->Selected());
}

void InteractionTest::clickHandlerMayRebuildTheBoard() {
    Board b = MakeBoard();
    // A board refreshes (drops and re-adds every tile) from inside its click handler.
    b.room->OnObjectClick = [&](THotelRoom* room, TGraphObject*) {
        room->RemoveAllObjects();
        for (int i = 0; i < 3; ++i)
            AddTile(*room, {i * 62, 20, i * 62 + 60, 95});
    };
    // The later move must not report a leave for a freed tile, which would show up here as an ID
    // of 0.
    b.room->OnObjectMouseLeave = [](THotelRoom*, TGraphObject* o) { QVERIFY(o->ID() > 0); };
    const QPoint p = b.room->GraphToClientPoint(30, 50);
    QTest::mouseClick(b.room->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseMove(b.room->viewport(), p + QPoint(1, 1));
    QTest::mouseClick(b.room->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(b.room->Objects().Count(), 3);
    // After two rebuilds there are still exactly three objects, and LookupObject(1) finds one
    // whose ID is 1.
    QCOMPARE(b.room->LookupObject(1)->ID(), 1u);
}

QTEST_MAIN(InteractionTest)
#include "tst_canvas_interaction.moc"
