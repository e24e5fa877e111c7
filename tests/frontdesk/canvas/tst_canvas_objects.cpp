// Graph objects and their list: list growth, index errors, enumeration during removals,
// z-order, selection rules, hidden and non-selectable objects, drag outline widths,
// conversion to another class, deletion permission and custom data.
#include "CanvasFixture.h"

#include "frontdesk/canvas/PropertyStream.h"

#include <QBuffer>

using namespace vadu::canvas;
using namespace vadu::canvas::fixtures;

// Tests for the canvas object list and graph objects. Each slot builds its own list or room, so no
// state carries over from one test to the next.
class ObjectsTest : public QObject {
    Q_OBJECT
private slots:
    void listGrowsInSteps();
    void listIndexErrors();
    void listOrderAndDuplicates();
    void enumerationSurvivesRemovals();
    void zOrder();
    void selectionByMouse();
    void nonSelectableObjects();
    void hiddenObjectsAreNotDrawnOrHit();
    void dragOutlineWidths();
    void convertTo();
    void deletionAsksFirst();
    void customData();
};

namespace {
// List entries need no real objects: the list never looks into them.
TGraphObject* Fake(int i) {
    // Each index maps to its own non-null address, 16 apart, so the same i always gives the same
    // pointer and entries can be compared by identity.
    return reinterpret_cast<TGraphObject*>(static_cast<uintptr_t>(0x1000 + 16 * i));
}

// Runs f and returns the message of the EListError it throws, or an empty string when f returns
// normally. Any other exception leaves this helper and fails the test.
QString ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EListError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
} // namespace

void ObjectsTest::listGrowsInSteps() {
    TGraphObjectList list;
    QList<int> capacities;
    for (int i = 0; i < 70; ++i) {
        list.Add(Fake(i));
        // A capacity is logged only when it differs from the last one logged, so the list ends up
        // holding each distinct step once, in order.
        if (capacities.isEmpty() || capacities.back() != list.Capacity())
            capacities << list.Capacity();
    }
    // Up to 64 the capacity grows by 16. The next growth gives 72, which already holds all 70
    // entries.
    QCOMPARE(capacities, QList<int>({16, 32, 48, 64, 72}));
}

void ObjectsTest::listIndexErrors() {
    TGraphObjectList list;
    list.Add(Fake(0));
    list.Add(Fake(1));
    // With two entries the valid read indexes are 0 and 1, so both -1 and 2 fail, and each message
    // carries the offending index.
    QCOMPARE(ErrorOf([&] { list.GetItems(-1); }), QString("Index out of range (-1)"));
    QCOMPARE(ErrorOf([&] { list.GetItems(2); }), QString("Index out of range (2)"));
    QCOMPARE(ErrorOf([&] { list.DeleteAt(5); }), QString("Index out of range (5)"));
    // Insert accepts an index up to Count (2 here, where it appends), so 3 is the first index it
    // refuses.
    QCOMPARE(ErrorOf([&] { list.Insert(3, Fake(9)); }), QString("Index out of range (3)"));
    // MoveItem checks the target index as well as the source: 0 is valid, 7 is not, and the
    // message names 7.
    QCOMPARE(ErrorOf([&] { list.MoveItem(0, 7); }), QString("Index out of range (7)"));
    TGraphObjectList empty;
    // Next on a list whose walk was never started with First fails with its own message, even when
    // the list is empty.
    QCOMPARE(ErrorOf([&] { empty.Next(); }), QString("List enumeration is not initialized"));
}

void ObjectsTest::listOrderAndDuplicates() {
    TGraphObjectList list;
    QList<std::pair<TGraphObject*, int>> log;
    list.OnChange = [&](TGraphObjectList*, TGraphObject* o, TListAction a) {
        log << std::pair{o, int(a)};
    };
    list.Add(Fake(0));
    list.Add(Fake(1));
    list.Insert(list.Count(), Fake(0)); // appends
    QCOMPARE(list[2], Fake(0));
    // Fake(0) now sits at both 0 and 2. IndexOf reports 2, so a lookup finds the later duplicate.
    QCOMPARE(list.IndexOf(Fake(0)), 2);
    // Remove returns the index it took the entry from, here 2, which leaves Fake(0), Fake(1).
    QCOMPARE(list.Remove(Fake(0)), 2);
    list.MoveItem(0, 1);
    // Moving index 0 to 1 swaps the two entries, giving Fake(1), Fake(0).
    QCOMPARE(list[0], Fake(1));
    QCOMPARE(list.Replace(Fake(0), Fake(5)), 1); // no notification
    // The two adds, the insert, the remove and the move give five notifications. The Replace adds
    // none.
    QCOMPARE(log.size(), 5);
    QCOMPARE(log.back(), (std::pair{Fake(0), int(laMoved)}));
    TGraphObjectList copy;
    copy.Assign(list);
    QCOMPARE(copy.Count(), 2);
    // Assign copies the entries in order, so the copy holds Fake(1) and then Fake(5).
    QCOMPARE(copy[1], Fake(5));
}

void ObjectsTest::enumerationSurvivesRemovals() {
    TGraphObjectList list;
    for (int i = 0; i < 5; ++i)
        list.Add(Fake(i));
    QList<TGraphObject*> seen;
    for (TGraphObject* o = list.First(); o; o = list.Next()) {
        seen << o;
        // Removing the current item must not make the walk skip Fake(2).
        if (o == Fake(1))
            list.Remove(Fake(1)); // the current item
        if (o == Fake(3)) {
            // PushState saves the running walk and PopState brings it back. Removing Fake(0)
            // shifts every later index down by one, yet the outer walk still goes on to Fake(4).
            QVERIFY(list.PushState());
            list.Remove(Fake(0)); // an earlier item, inside a nested walk
            QVERIFY(list.PopState());
        }
    }
    // Every entry is seen exactly once, in order, despite both removals.
    QCOMPARE(seen, QList<TGraphObject*>({Fake(0), Fake(1), Fake(2), Fake(3), Fake(4)}));
    // Once Next has returned null the walk is over, so there is no state to push or pop.
    QVERIFY(!list.PushState()); // no enumeration runs any more
    QVERIFY(!list.PopState());
}

void ObjectsTest::zOrder() {
    auto room = MakeRoom();
    // a spans x 0..60 and b spans 30..90, so the two overlap between 30 and 60. The third tile
    // lies apart from both.
    TGraphNode* a = AddTile(*room, {0, 0, 60, 75});
    TGraphNode* b = AddTile(*room, {30, 0, 90, 75});
    AddTile(*room, {300, 0, 360, 75});
    // At the overlap, the object later in the list, b, wins the hit.
    QCOMPARE(room->HitObjectAt({40, 10}), b);
    // MoveToLayer(-5) puts a at the last index, 2, of the three objects, so a now wins the same
    // hit.
    a->MoveToLayer(-5);
    QCOMPARE(room->Objects()[2], a);
    QCOMPARE(room->HitObjectAt({40, 10}), a);
    b->SendToBack();
    QCOMPARE(room->Objects()[0], b);
    b->BringToFront();
    QCOMPARE(room->Objects()[2], b);
    // The handles of a selected object beat an object drawn above it.
    a->SetSelected(true);
    // (60, 75) is a's bottom-right corner and also lies inside b, whose bounds reach 90 by 75.
    QCOMPARE(room->HitObjectAt({60, 75}), a);
    QCOMPARE(room->HitObjectAt({40, 10}), b);
}

void ObjectsTest::selectionByMouse() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {0, 0, 60, 75});
    TGraphNode* b = AddTile(*room, {100, 0, 160, 75});
    // A plain left click selects a alone.
    a->MouseDown(mbLeft, ssLeft, {10, 10});
    a->MouseUp(mbLeft, 0, {10, 10});
    b->MouseDown(mbLeft, ssLeft | ssShift, {110, 10});
    b->MouseUp(mbLeft, 0, {110, 10});
    QCOMPARE(room->SelectedObjects().Count(), 2);
    QCOMPARE(room->SelectedObjects()[0], a); // selection order
    a->MouseDown(mbLeft, ssLeft | ssShift, {10, 10});
    // A shift click on an object that is already selected takes it out of the selection at mouse
    // down, with no mouse up needed.
    QVERIFY(!a->Selected());
    a->MouseDown(mbRight, ssRight, {10, 10}); // a plain click clears the rest first
    QVERIFY(a->Selected());
    QVERIFY(!b->Selected());
    QCOMPARE(room->SelectedObjects().Count(), 1);
}

void ObjectsTest::nonSelectableObjects() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    n->SetOptions(goShowCaption | goLinkable);
    // Without goSelectable the tile still answers a hit on its inside, but with htClient. A
    // default tile answers htBody, as the hidden-object test shows.
    QCOMPARE(n->HitTest({10, 10}), uint32_t(htClient));
    n->SetSelected(true);
    // SetSelected(true) is ignored while the object is not selectable, and the room's selection
    // stays empty.
    QVERIFY(!n->Selected());
    QCOMPARE(room->SelectedObjects().Count(), 0);
    n->SetOptions(goSelectable);
    n->SetSelected(true);
    n->SetOptions(0); // losing the option also leaves the selection
    QCOMPARE(room->SelectedObjects().Count(), 0);
}

void ObjectsTest::hiddenObjectsAreNotDrawnOrHit() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {10, 10, 70, 85});
    n->Brush()->SetColor(clRed);
    n->SetVisible(false);
    // A hidden object answers no hit at all, so it cannot be clicked.
    QCOMPARE(n->HitTest({20, 20}), uint32_t(htNone));
    // (30, 30) lies inside the red tile at 10..70 by 10..85. The white pixel shows that nothing
    // was drawn there.
    QCOMPARE(Paint(*room).pixel(30, 30), Rgb(clWhite));
    // Showing hidden objects turns both drawing and hit testing back on for the same object.
    room->SetShowHiddenObjects(true);
    QCOMPARE(n->HitTest({20, 20}), uint32_t(htBody));
    QCOMPARE(Paint(*room).pixel(30, 30), Rgb(clRed));
}

void ObjectsTest::dragOutlineWidths() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {10, 10, 70, 85});
    QImage img(100, 100, QImage::Format_RGB32);
    QPainter p(&img);
    // Each pair is a pen width and the outline pen width expected while dragging. The mapping is
    // not monotonic (1 gives 3, 2 gives 0), so each case is checked on its own.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 0}, {3, 1}, {5, 2}};
    for (const auto& [penWidth, outline] : cases) {
        n->Pen()->SetWidth(penWidth);
        n->SetState(gsDragging);
        // A fresh canvas is made on each pass, so the pen checked afterwards is the one this
        // DrawState set.
        TCanvas canvas(&p);
        n->DrawState(&canvas);
        n->ClearState(gsDragging);
        QCOMPARE(canvas.Pen.Width(), outline);
        // pmNot inverts the pixels beneath it, so the outline shows on any background.
        QCOMPARE(canvas.Pen.Mode(), pmNot);
    }
}

void ObjectsTest::convertTo() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {0, 0, 60, 75});
    TGraphNode* b = AddTile(*room, {200, 0, 260, 75});
    AddTile(*room, {400, 0, 460, 75});
    TGraphLink* link = room->AddLink(TPoints{{50, 40}, {210, 40}});
    QVERIFY(link);
    QVERIFY(link->Link(a, b));
    // A link asked to become a node class returns itself, so no new object is returned.
    QCOMPARE(link->ConvertTo("TEllipticNode"), link);
    a->SetText("A");
    a->SetSelected(true);
    room->DoMouseMove(0, {10, 10}); // the node is the hover object
    QCOMPARE(room->HoverObject(), a);
    // The node is replaced by a new object of the named class. The checks below require it to take
    // over the old ID, text, list position, selection, hover and link end.
    TGraphObject* e = a->ConvertTo("TEllipticNode");
    QVERIFY(e != a);
    QCOMPARE(QString(e->ClassName()), QString("TEllipticNode"));
    QCOMPARE(e->ID(), 1u);
    QCOMPARE(e->Text(), QString("A"));
    QCOMPARE(room->Objects()[0], e);
    QVERIFY(e->Selected());
    QCOMPARE(room->SelectedObjects()[0], e);
    QCOMPARE(room->HoverObject(), e);
    // The link now starts at the new node and counts as one of its outputs.
    QCOMPARE(link->Source(), e);
    QCOMPARE(e->LinkOutputCount(), 1);
    // The relation still works: moving the new node moves the link's start.
    static_cast<TGraphNode*>(e)->SetBounds(0, 100, 60, 75);
    QVERIFY(link->Points().front().y() > 100);
    room->DoMouseMove(0, {300, 250}); // leaves the converted object, not a freed one
    QCOMPARE(room->HoverObject(), nullptr);
}

void ObjectsTest::deletionAsksFirst() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    bool allow = false;
    int removed = 0;
    // The handler answers every removal request with the current value of allow.
    room->OnCanRemoveObject = [&](THotelRoom*, TGraphObject*, bool& can) { can = allow; };
    room->OnObjectRemove = [&](THotelRoom*, TGraphObject*) { ++removed; };
    // While allow is false, Delete returns false and the tile stays in the room.
    QVERIFY(!n->Delete());
    QCOMPARE(room->Objects().Count(), 1);
    allow = true;
    QVERIFY(n->Delete());
    QCOMPARE(room->Objects().Count(), 0);
    // OnObjectRemove ran exactly once, for the one deletion that was allowed.
    QCOMPARE(removed, 1);
}

void ObjectsTest::customData() {
    auto room = MakeRoom();
    TGraphNode* n = AddTile(*room, {0, 0, 60, 75});
    n->SetHasCustomData(true);
    QByteArray payload;
    int reads = 0;
    // The writer puts the current payload into the stream, and the reader checks that it receives
    // exactly those bytes.
    room->OnObjectWrite = [&](THotelRoom*, TGraphObject*, QIODevice* s) { s->write(payload); };
    room->OnObjectRead = [&](THotelRoom*, TGraphObject*, QIODevice* s) {
        ++reads;
        QCOMPARE(s->readAll(), payload);
    };
    TGraphObjectList one;
    one.Add(n);
    // Runs once with an empty payload and once with seven bytes.
    for (const QByteArray& data : {QByteArray(), QByteArray("tile-42")}) {
        payload = data;
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        room->StoreObjects(buf, one);
        const QByteArray bytes = buf.data();
        // The entry is the name-length byte 12, the name, the entry type byte, then a length
        // covering the 4-byte count plus the data, then the count and the data. For "tile-42" the
        // two lengths are 11 and 7; for the empty payload they are 4 and 0.
        const QByteArray entry = QByteArray("\x0cG.CustomData\x07", 14) +
                                 Int32Bytes(4 + data.size()) + Int32Bytes(data.size()) + data;
        QVERIFY(bytes.contains(entry));
        // Rewinds the same buffer so the stored object is loaded back, which is what calls the
        // reader.
        buf.seek(0);
        room->LoadObjects(buf);
    }
    QCOMPARE(reads, 1); // an empty custom data block calls no reader
}

QTEST_MAIN(ObjectsTest)
#include "tst_canvas_objects.moc"
