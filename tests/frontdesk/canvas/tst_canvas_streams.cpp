// Object and state streams: the exact bytes of the envelope, round trips of tiles and links,
// fresh IDs for a second copy, checked counts, names and lengths (a bad stream changes nothing,
// a length or field near the top of its type is refused), the drag snapshot, and link records
// of the older format.
#include "CanvasFixture.h"

#include "frontdesk/canvas/PropertyStream.h"

#include <QBuffer>

using namespace vadu::canvas;
using namespace vadu::canvas::fixtures;

namespace {
// Stores the list into a fresh write-only buffer and returns the bytes written.
QByteArray Store(THotelRoom& room, TGraphObjectList& list) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    room.StoreObjects(buf, list);
    return buf.data();
}

void Load(THotelRoom& room, const QByteArray& bytes) {
    // QBuffer needs a non-const byte array, so the const input is copied before it is opened
    // read-only.
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    room.LoadObjects(buf);
}

// One record of the class with the given entries, in a stream of one object.
QByteArray ObjectStream(const char* className, const std::function<void(TPropWriter&)>& entries) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The object count, which is always one here.
    WriteInt32(buf, 1);
    // The name is written with its terminating zero, so "TGraphLink" gives a length of 11.
    const int length = int(qstrlen(className)) + 1;
    WriteInt32(buf, length);
    buf.write(className, length);
    TPropWriter w;
    // The ID entry, 7, comes first, as in the records the room writes. The caller's entries follow
    // it.
    w.WriteInteger("ID", 7);
    entries(w);
    // Flush writes the record's 32-bit length followed by its entries.
    w.Flush(buf);
    return bytes;
}

QByteArray LinkStream(const std::function<void(TPropWriter&)>& entries) {
    return ObjectStream("TGraphLink", entries);
}

// A stream of one object of the class whose record holds the ID and then `raw`, entry bytes
// written by hand (a length the writer would never write).
QByteArray StreamWithRawEntry(const char* className, const QByteArray& raw) {
    QBuffer id;
    id.open(QIODevice::WriteOnly);
    TPropWriter w;
    w.WriteInteger("ID", 7);
    w.Flush(id);
    // Flush put a 4-byte record length first. Dropping it leaves the ID entry alone; the raw bytes
    // are appended, and a new length covering both is written below.
    const QByteArray entries = id.data().mid(4) + raw;
    // The class name gets its terminating zero, as in ObjectStream.
    const QByteArray name = QByteArray(className) + '\0';
    return Int32Bytes(1) + Int32Bytes(int32_t(name.size())) + name +
           Int32Bytes(int32_t(entries.size())) + entries;
}

// An entry of the type whose value is a 32-bit length (string, binary) followed by "abc".
QByteArray EntryWithLength(const char* name, TPropType type, int32_t length) {
    // Writes the name-length byte, the name, the type byte and the declared length, then only
    // three bytes of value. Any length above 3 therefore claims more than the record holds.
    return char(qstrlen(name)) + QByteArray(name) + char(type) + Int32Bytes(length) + "abc";
}

// A tile record whose entries are fine but for one integer entry.
QByteArray TileStream(const char* name, int32_t value) {
    // A 60 by 75 tile at (10, 10) with the named entry last. For a geometry name the record holds
    // that entry twice, with the tested value second.
    return ObjectStream("TRectangularNode", [&](TPropWriter& w) {
        w.WriteInteger("G.Left", 10);
        w.WriteInteger("G.Top", 10);
        w.WriteInteger("G.Width", 60);
        w.WriteInteger("G.Height", 75);
        w.WriteInteger(name, value);
    });
}
} // namespace

class StreamsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyListIsFourZeroBytes();
    void envelopeBytes();
    void roundTripOfTilesAndLinks();
    void secondCopyGetsFreshIds();
    void badStreamsChangeNothing_data();
    void badStreamsChangeNothing();
    void geometryAtTheBoundsLoads();
    void fieldsNearTheLimitsAreRefused();
    void stateStreamSkipsVanishedObjects();
    void olderLinkRecords();
};

void StreamsTest::emptyListIsFourZeroBytes() {
    auto room = MakeRoom();
    TGraphObjectList none;
    const QByteArray bytes = Store(*room, none);
    // An empty list is stored as just its count, 0, in four bytes.
    QCOMPARE(bytes, QByteArray(4, '\0'));
    int changes = 0;
    room->OnGraphChange = [&](THotelRoom*) { ++changes; };
    Load(*room, bytes);
    QCOMPARE(room->Objects().Count(), 0);
    // Loading nothing must not report a change.
    QCOMPARE(changes, 0);
}

void StreamsTest::envelopeBytes() {
    auto room = MakeRoom();
    AddTile(*room, {0, 0, 60, 75});
    const QByteArray bytes = Store(*room, room->Objects());
    // Count 1 and name length 0x11, that is 17 (the 16 letters plus the zero), both little-endian.
    const QByteArray head = QByteArray::fromHex("01000000"
                                                "11000000") +
                            "TRectangularNode" + '\0';
    QVERIFY(bytes.startsWith(head));
    // Then the record: its length, and the ID entry first.
    const int len = Int32FromBytes(bytes, head.size());
    QCOMPARE(head.size() + 4 + len, bytes.size());
    // The first entry holds name length 2, "ID", type byte 1, and the first tile's ID, 1, in four
    // little-endian bytes.
    QCOMPARE(bytes.mid(head.size() + 4, 8), QByteArray("\x02ID\x01\x01\x00\x00\x00", 8));
}

void StreamsTest::roundTripOfTilesAndLinks() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {10, 10, 70, 85});
    // Control characters and non-Latin text check that strings keep every character across a round
    // trip.
    a->SetText(QStringLiteral("\n\r空闲"));
    a->SetLeftTopText(QStringLiteral("001"));
    a->SetRightTopText(QStringLiteral("羽毛球"));
    a->SetHint("KX");
    a->Brush()->SetColor(RGBColor(205, 235, 207));
    a->Pen()->SetColor(RGBColor(0, 128, 0));
    a->SetBackgroundMargins({36, 3, 36, 79});
    a->SetTag(5);
    // A node of another class, found by name, checks that the class name is stored and used on
    // load.
    TGraphNode* b = room->AddNode({200, 10, 260, 85}, FindGraphClass("THexagonalNode"));
    b->Font()->SetStyle(fsItalic);
    TGraphLink* link = room->AddLink(TPoints{{0, 0}, {100, 100}});
    QVERIFY(link->Link(a, b));
    link->SetText("to B");
    link->SetBeginStyle(lsDiamond);
    const QByteArray bytes = Store(*room, room->Objects());

    auto other = MakeRoom();
    Load(*other, bytes);
    QCOMPARE(other->Objects().Count(), 3);
    // IDs follow creation order: 1 and 2 for the nodes, 3 for the link.
    auto* a2 = static_cast<TGraphNode*>(other->LookupObject(1));
    auto* b2 = static_cast<TGraphNode*>(other->LookupObject(2));
    auto* l2 = static_cast<TGraphLink*>(other->LookupObject(3));
    QCOMPARE(a2->Text(), a->Text());
    QCOMPARE(a2->LeftTopText(), QString("001"));
    QCOMPARE(a2->RightTopText(), QString("羽毛球"));
    QCOMPARE(a2->Hint(), QString("KX"));
    QCOMPARE(a2->Brush()->Color(), RGBColor(205, 235, 207));
    QCOMPARE(a2->Pen()->Color(), RGBColor(0, 128, 0));
    QCOMPARE(a2->GetBoundsRect(), TRect(10, 10, 70, 85));
    QCOMPARE(a2->BackgroundMargins(), TRect(36, 3, 36, 79));
    // Margins that were never set come back as zero.
    QCOMPARE(a2->Background1Margins(), TRect(0, 0, 0, 0));
    QCOMPARE(a2->Tag(), 5);
    QCOMPARE(a2->DisplayText(), a->DisplayText());
    QCOMPARE(QString(b2->ClassName()), QString("THexagonalNode"));
    // The italic style was set on the node's own font, so the copy does not fall back to the
    // parent's font and keeps the style.
    QVERIFY(!b2->ParentFont());
    QCOMPARE(b2->Font()->Style(), TFontStyles(fsItalic));
    QCOMPARE(l2->Source(), a2);
    QCOMPARE(l2->Target(), b2);
    // The link's source and target are resolved from IDs after loading, and the source counts the
    // link as an output.
    QCOMPARE(a2->LinkOutputCount(), 1);
    QCOMPARE(l2->Points(), link->Points());
    QCOMPARE(l2->BeginStyle(), lsDiamond);
    QCOMPARE(l2->Text(), QString("to B"));
    // Writing the copy gives the same bytes again.
    QCOMPARE(Store(*other, other->Objects()), bytes);
}

void StreamsTest::secondCopyGetsFreshIds() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {10, 10, 70, 85});
    TGraphNode* b = AddTile(*room, {200, 10, 260, 85});
    TGraphLink* link = room->AddLink(TPoints{{0, 0}, {100, 100}});
    QVERIFY(link->Link(a, b));
    const QByteArray bytes = Store(*room, room->Objects());
    // The room is emptied first, so the first load gives IDs 1 to 3.
    room->RemoveAllObjects();
    Load(*room, bytes);
    // The second load of the same bytes must not reuse IDs 1 to 3; its objects get 4 to 6.
    Load(*room, bytes);
    QCOMPARE(room->Objects().Count(), 6);
    QList<uint32_t> ids;
    for (int i = 0; i < 6; ++i)
        ids << room->Objects()[i]->ID();
    QCOMPARE(ids, QList<uint32_t>({1, 2, 3, 4, 5, 6}));
    auto* copy = static_cast<TGraphLink*>(room->Objects()[5]);
    // The copied link's ends point to the copied nodes, not the first ones, and its stored source
    // ID is rewritten to 4.
    QCOMPARE(copy->Source(), room->Objects()[3]);
    QCOMPARE(copy->Target(), room->Objects()[4]);
    QCOMPARE(copy->SourceID(), 4u);
}

void StreamsTest::badStreamsChangeNothing_data() {
    auto room = MakeRoom();
    AddTile(*room, {10, 10, 70, 85});
    AddTile(*room, {100, 10, 160, 85});
    const QByteArray good = Store(*room, room->Objects());
    const int firstEnd = [&] {
        // The first record starts after the count, the name length and the 17 name bytes of
        // "TRectangularNode" with its zero, at offset 25.
        const int recordAt = 4 + 4 + 17;
        // Its end is its start plus the 4-byte length plus that length. That is where the second
        // object's name length sits.
        return recordAt + 4 + Int32FromBytes(good, recordAt);
    }();
    QTest::addColumn<QByteArray>("bytes");
    QByteArray unknown = good;
    // Overwrites 16 of the second name's 17 bytes, starting from its second character, and keeps
    // the name length. The first record stays fine; only the second names no known class.
    unknown.replace(firstEnd + 5, 16, "TUnknownThing\0\0\0");
    QTest::newRow("unknown class in the second record") << unknown;
    QTest::newRow("cut short") << good.left(good.size() - 3);
    // A count far above the number of objects present.
    QTest::newRow("count beyond the data") << Int32Bytes(100000000) + good.mid(4);
    // Count 1 and a name length of 0.
    QTest::newRow("name length 0") << QByteArray::fromHex("0100000000000000");
    QTest::newRow("name length 300") << Int32Bytes(1) + Int32Bytes(300) + QByteArray(300, 'x');
    // Cuts the stream 50 bytes before the first record ends, so the record's stated length exceeds
    // what remains.
    QTest::newRow("record length beyond the data") << good.left(firstEnd - 50) + QByteArray();
    QByteArray badPoints = LinkStream([](TPropWriter& w) {
        // The point count says 1000, but only one pair of coordinates follows.
        w.WriteBinary("G.BreakPoints", Int32Bytes(1000) + Int32Bytes(1) + Int32Bytes(2));
    });
    QTest::newRow("point count beyond its data") << badPoints;
    QTest::newRow("custom data count beyond its data") << LinkStream([](TPropWriter& w) {
        w.WriteBoolean("G.HasCustomData", true);
        // The custom data says 50 bytes, but only three follow.
        w.WriteBinary("G.CustomData", Int32Bytes(50) + "abc");
    });
    // Geometry beyond any board (sums of such values overflow).
    const std::pair<const char*, int32_t> geometry[] = {
        {"G.Left", INT32_MAX},   {"G.Left", INT32_MIN},           {"G.Top", INT32_MAX},
        {"G.Top", -(1 << 25)},   {"G.Width", INT32_MAX},          {"G.Width", -1},
        {"G.Height", INT32_MAX}, {"G.Height", INT32_MIN},         {"G.Margin", INT32_MAX},
        {"G.Margin", INT32_MIN}, {"G.Width", MaxStreamCoord + 1}, {"G.Pen.Width", INT32_MAX},
        {"G.Pen.Width", -1},     {"G.Font.Height", INT32_MIN},    {"G.Font.Height", 100000}};
    // Each case is a tile whose only bad entry holds one of these values. -(1 << 25), a width of
    // -1 and a font height of 100000 are refused along with the ends of the 32-bit range.
    for (const auto& [name, value] : geometry)
        QTest::addRow("tile %s %d", name, value) << TileStream(name, value);
    // A single margin at INT32_MAX is enough for the tile to be refused.
    QTest::newRow("tile background margin") << ObjectStream("TRectangularNode", [](TPropWriter& w) {
        w.WriteBinary("G.BackgroundMargins",
                      Int32Bytes(0) + Int32Bytes(INT32_MAX) + Int32Bytes(0) + Int32Bytes(0));
    });
    // A link whose second break point has a far y. MaxStreamCoord + 1 is the first value past the
    // bounds accepted in geometryAtTheBoundsLoads.
    for (const int32_t far : {INT32_MAX, INT32_MIN, MaxStreamCoord + 1})
        QTest::addRow("break point at %d", far) << LinkStream([&](TPropWriter& w) {
            w.WriteBinary("G.BreakPoints", Int32Bytes(2) + Int32Bytes(0) + Int32Bytes(0) +
                                               Int32Bytes(5) + Int32Bytes(far));
        });
    // Lengths beyond the record, up to the top of their type.
    for (const int32_t length : {4, 1 << 20, INT32_MAX - 3, INT32_MAX - 1, INT32_MAX, INT32_MIN}) {
        // Each declared length is either negative or larger than the three bytes present,
        // including lengths at and just below INT32_MAX.
        QTest::addRow("string of length %d", length)
            << StreamWithRawEntry("TRectangularNode", EntryWithLength("G.Text", ptString, length));
        QTest::addRow("binary of length %d", length)
            << StreamWithRawEntry("TGraphLink", EntryWithLength("G.BreakPoints", ptBinary, length));
    }
    // clang-format off
    QTest::newRow("older arrow size") << LinkStream([](TPropWriter& w) { w.WriteInteger("G.ArrowSize", INT32_MAX); });
    // An older link entry and a link-only entry, each at INT32_MAX.
    QTest::newRow("link text spacing") << LinkStream([](TPropWriter& w) { w.WriteInteger("G.TextSpacing", INT32_MAX); });
    // clang-format on
}

// The bounds let through every board that can be drawn.
void StreamsTest::geometryAtTheBoundsLoads() {
    auto room = MakeRoom();
    // MaxStreamCoord itself is accepted as a width, and its negative as a left edge.
    Load(*room, TileStream("G.Width", MaxStreamCoord));
    Load(*room, TileStream("G.Left", -MaxStreamCoord));
    Load(*room, LinkStream([](TPropWriter& w) {
        w.WriteBinary("G.BreakPoints", Int32Bytes(2) + Int32Bytes(-MaxStreamCoord) + Int32Bytes(0) +
                                           Int32Bytes(5) + Int32Bytes(MaxStreamCoord));
    }));
    // All three objects load and keep their values unchanged.
    QCOMPARE(room->Objects().Count(), 3);
    QCOMPARE(static_cast<TGraphNode*>(room->Objects()[0])->Width(), MaxStreamCoord);
    QCOMPARE(static_cast<TGraphNode*>(room->Objects()[1])->Left(), -MaxStreamCoord);
    QCOMPARE(static_cast<TGraphLink*>(room->Objects()[2])->Points().back(),
             QPoint(5, MaxStreamCoord));
}

void StreamsTest::badStreamsChangeNothing() {
    QFETCH(QByteArray, bytes);
    auto room = MakeRoom();
    // The tile added first gets ID 1.
    TGraphNode* keep = AddTile(*room, {300, 10, 360, 85});
    // Modified starts false, so any change made by the failed load would show.
    room->SetModified(false);
    int inserted = 0;
    room->OnObjectInsert = [&](THotelRoom*, TGraphObject*) { ++inserted; };
    bool failed = false;
    try {
        // The load must throw; any std::exception counts.
        Load(*room, bytes);
    } catch (const std::exception&) {
        failed = true;
    }
    QVERIFY(failed);
    // After the failure the room holds exactly the tile it had, with nothing from the partial
    // load.
    QCOMPARE(room->Objects().Count(), 1);
    QCOMPARE(room->Objects()[0], keep);
    QVERIFY(!room->Modified());
    // ID 1 still maps to the old tile, so the failed load also left the ID lookup as it was.
    QCOMPARE(room->LookupObject(1), keep);
}

// Every 32-bit field of an object stream and of a state stream set near the ends of its type:
// each stream loads or is refused with the stream's own error, and never reads past its bytes
// (the tests also run under AddressSanitizer).
void StreamsTest::fieldsNearTheLimitsAreRefused() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {10, 10, 70, 85});
    a->SetText(QStringLiteral("空闲"));
    a->SetHint("KX");
    a->SetBackgroundMargins({36, 3, 36, 79});
    TGraphNode* b = AddTile(*room, {200, 10, 260, 85});
    // A link with a middle point, so the break-point data has three points to corrupt.
    TGraphLink* link = room->AddLink(TPoints{{0, 0}, {50, 70}, {100, 100}});
    QVERIFY(link->Link(a, b));
    link->SetText("to B");
    const QByteArray objects = Store(*room, room->Objects());
    QBuffer states;
    states.open(QIODevice::WriteOnly);
    // A state snapshot of the same objects, mutated below in the same way as the object stream.
    room->StoreObjectStates(states, room->Objects());

    // The ends of the 32-bit range, values just inside them, -1 and a large power of two.
    const int32_t values[] = {INT32_MAX, INT32_MAX - 1, INT32_MAX - 3, INT32_MIN, INT32_MIN + 1,
                              -1,        1 << 30};
    // Empty when the load went through or was refused with the stream's own errors.
    const auto wrongRefusal = [](const std::function<void()>& load) -> QString {
        try {
            load();
        } catch (const EReadError& e) {
            if (qstrcmp(e.what(), "Stream read error") != 0)
                return QString::fromUtf8(e.what());
        } catch (const EClassNotFound&) {
        }
        return {};
    };
    auto target = MakeRoom();
    // Tries every byte offset, aligned or not, so each 4-byte field is also hit across its
    // neighbours.
    for (int at = 0; at + 4 <= objects.size(); ++at)
        for (const int32_t value : values) {
            QByteArray mutant = objects;
            mutant.replace(at, 4, Int32Bytes(value));
            // The target is emptied each time, so a mutant that loads cannot affect the next one.
            target->RemoveAllObjects();
            const QString wrong = wrongRefusal([&] { Load(*target, mutant); });
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(QStringLiteral("objects, %1 at %2: %3").arg(value).arg(at).arg(wrong)));
        }
    for (int at = 0; at + 4 <= states.data().size(); ++at)
        for (const int32_t value : values) {
            QByteArray mutant = states.data();
            // State mutants are restored onto the room that wrote them, whose objects still exist.
            mutant.replace(at, 4, Int32Bytes(value));
            QBuffer in(&mutant);
            in.open(QIODevice::ReadOnly);
            const QString wrong = wrongRefusal([&] { room->RestoreObjectStates(in); });
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(QStringLiteral("states, %1 at %2: %3").arg(value).arg(at).arg(wrong)));
        }
}

void StreamsTest::stateStreamSkipsVanishedObjects() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {10, 10, 70, 85});
    TGraphNode* b = AddTile(*room, {100, 10, 160, 85});
    TGraphNode* c = AddTile(*room, {200, 10, 260, 85});
    QBuffer snap;
    snap.open(QIODevice::ReadWrite);
    room->StoreObjectStates(snap, room->Objects());
    // The snapshot starts with the object count, 3.
    QCOMPARE(Int32FromBytes(snap.data(), 0), 3);
    // The first record begins with 1, which is a's ID.
    QCOMPARE(Int32FromBytes(snap.data(), 4), 1);
    for (TGraphNode* n : {a, b, c})
        n->MoveBy(0, 100);
    // b is freed after the snapshot, so its record names an object that no longer exists.
    b->Free();
    snap.seek(0);
    room->RestoreObjectStates(snap);
    QCOMPARE(a->Top(), 10);
    QCOMPARE(c->Top(), 10); // the record after the vanished one is applied too
}

void StreamsTest::olderLinkRecords() {
    auto room = MakeRoom();
    TGraphNode* a = AddTile(*room, {0, 0, 60, 75});
    TGraphNode* b = AddTile(*room, {200, 0, 260, 75});
    Load(*room, LinkStream([&](TPropWriter& w) {
        // Older entries: a kind, one arrow size and node IDs. The room must map them onto the
        // current begin and end styles, sizes and ends.
        w.WriteIdent("G.Kind", "lkBiDirected");
        w.WriteInteger("G.ArrowSize", 8);
        w.WriteInteger("G.FromNode", 1);
        w.WriteInteger("G.ToNode", 2);
        // An entry the reader does not know is skipped without failing the load.
        w.WriteString("G.SomethingNewer", "ignored");
    }));
    auto* link = static_cast<TGraphLink*>(room->Objects()[2]);
    QCOMPARE(link->BeginStyle(), lsArrow);
    QCOMPARE(link->EndStyle(), lsArrow);
    QCOMPARE(link->BeginSize(), 10);
    QCOMPARE(link->EndSize(), 10);
    QCOMPARE(link->Source(), a);
    QCOMPARE(link->Target(), b);
    QCOMPARE(link->PointCount(), 2); // both ends, no points: placed on the outlines
    // The first point is on a's right edge, x 60, at half its height: 75 / 2 is 37 in integer
    // arithmetic.
    QCOMPARE(link->Points().front(), QPoint(60, 37));
    Load(*room, LinkStream([](TPropWriter& w) { w.WriteIdent("G.Kind", "lkUndirected"); }));
    // An undirected kind leaves the end without an arrow.
    QCOMPARE(static_cast<TGraphLink*>(room->Objects()[3])->EndStyle(), lsNone);
}

QTEST_MAIN(StreamsTest)
#include "tst_canvas_streams.moc"
