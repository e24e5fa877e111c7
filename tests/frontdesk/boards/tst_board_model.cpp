/*
 * Tests the board logic as plain functions with no database. buildBoard turns resource rows and
 * holder rows into a BoardPicture of headings and tiles, while boardColumns and boardGeometry set
 * the grid and the background margins. coloursAfterClick, menuFor and stripKeypadKey cover tile
 * clicks, context menus and card-box input. Expected pixel positions follow from one 75-pixel row
 * per group row plus a 20-pixel heading band per group.
 */
#include "frontdesk/boards/BoardModel.h"

#include <QtTest>

using namespace vadu::frontdesk;

namespace {

// The fields are type, code, name, bill code, status and type name, in that order. Resource i gets
// code "S<i>" and name "N<i>", an empty bill code, and the type name "类" plus its type.
std::vector<BoardResource> typed(const QStringList& types, const QString& status = "KX") {
    std::vector<BoardResource> rows;
    int i = 0;
    for (const QString& t : types) {
        ++i;
        rows.push_back({t,
                        QStringLiteral("S%1").arg(i),
                        QStringLiteral("N%1").arg(i),
                        {},
                        status,
                        QStringLiteral("类") + t});
    }
    return rows;
}

} // namespace

class TstBoardModel : public QObject {
    Q_OBJECT

private slots:
    // At a width of 1024 the wristband board has 17 columns and the locker board 8. The second
    // margin set equals the first with its second and fourth values swapped.
    void columnsAndMargins() {
        QCOMPARE(boardColumns(BoardKind::Wristband, 1024), 17);
        QCOMPARE(boardColumns(BoardKind::Locker, 1024), 8);
        const BoardGeometry w = boardGeometry(BoardKind::Wristband);
        QCOMPARE(QList<int>(w.backgroundMargins, w.backgroundMargins + 4),
                 (QList<int>{36, 3, 36, 79}));
        QCOMPARE(QList<int>(w.background1Margins, w.background1Margins + 4),
                 (QList<int>{36, 79, 36, 3}));
        const BoardGeometry l = boardGeometry(BoardKind::Locker);
        QCOMPARE(QList<int>(l.backgroundMargins, l.backgroundMargins + 4),
                 (QList<int>{43, 3, 43, 80}));
        QCOMPARE(l.tileWidth, 120);
        QCOMPARE(l.tileHeight, 80);
    }

    // Types A, B, A: three groups with three headings, the third again captioned A.
    void groupsFollowTheOrder() {
        // Groups follow the row order, not the type, so the second run of A gets its own heading.
        // The first group's tiles sit at top 20. The second heading sits at 75 + 20, with its
        // tiles at 75 + 40, and the third group's tiles at 2 × 75 + 3 × 20 = 210.
        const BoardPicture p = buildBoard(BoardKind::Wristband, 1024, typed({"A", "B", "A"}), {});
        QCOMPARE(p.headings.size(), size_t(3));
        QCOMPARE(p.headings[0].caption, QStringLiteral(" ★类A"));
        QCOMPARE(p.headings[2].caption, QStringLiteral(" ★类A"));
        // Each group on its own row, 20 pixels under its heading.
        QCOMPARE(p.headings[1].top, 75 + 20);
        QCOMPARE(p.tiles[1].top, 75 + 40);
        QCOMPARE(p.tiles[2].top, 150 + 60);
        QCOMPARE(p.tiles[2].left, 0);
    }

    // A group that starts right after a full row takes the next row, with no empty row.
    void groupAfterAFullRow() {
        // Seventeen A's exactly fill one row, so the last A sits at left 16 × 62 = 992 on top 20.
        // The B group then starts at top 115, with no empty row between.
        QStringList types;
        for (int i = 0; i < 17; ++i)
            types << "A";
        types << "B";
        const BoardPicture p = buildBoard(BoardKind::Wristband, 1024, typed(types), {});
        QCOMPARE(p.tiles[16].left, 16 * 62);
        QCOMPARE(p.tiles[16].top, 20);
        QCOMPARE(p.tiles[17].left, 0);
        QCOMPARE(p.tiles[17].top, 75 + 40);
        QCOMPARE(p.headings[1].top, 75 + 20);
    }

    // Eighteen groups: the eighteenth has no heading but keeps its 20-pixel offset.
    void eighteenGroups() {
        QStringList types;
        for (int i = 0; i < 18; ++i)
            types << QString(QChar('a' + i));
        const BoardPicture p = buildBoard(BoardKind::Wristband, 1024, typed(types), {});
        QCOMPARE(p.headings.size(), size_t(17));
        QCOMPARE(p.headings.back().number, 17);
        // The eighteenth group's tiles sit after 17 rows and 18 heading bands: 17 × 75 + 18 × 20 =
        // 1635. Headings are numbered 1 to 17.
        QCOMPARE(p.tiles[17].top, 17 * 75 + 18 * 20);
    }

    // The tile text is two lines joined by "\n\r". Held wristbands show the time and then the
    // name, and long locker rentals show the name and then the rental period. Statuses with no
    // rule here, such as a wristband in 'YD' or a locker in 'ZY', give empty text and hint and the
    // free colour.
    void tileTexts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QColor>("colour");
        const int w = int(BoardKind::Wristband), l = int(BoardKind::Locker);
        // clang-format off
        QTest::newRow("free") << w << "KX" << false << "\n\r空闲" << "KX" << freeColour();
        QTest::newRow("stopped") << w << "TY" << false << "\n\r停用" << "TY" << stoppedColour();
        QTest::newRow("in use held") << w << "ZY" << true << "09:05\n\r张三" << "ZY" << inUseColour();
        QTest::newRow("XP held") << w << "XP" << true << "09:05\n\r张三" << "XP" << inUseColour();
        QTest::newRow("in use no bill") << w << "ZY" << false << "\n\r占用" << "ZY" << inUseColour();
        QTest::newRow("long rental") << l << "CZ" << true << "张三\n\r租用时段：2026-12-09至2026-12-10" << "CZ" << inUseColour();
        QTest::newRow("temporary") << l << "LZ" << false << "\n\r租用" << "LZ" << temporaryColour();
        QTest::newRow("locker ZY") << l << "ZY" << false << "" << "" << freeColour();
        QTest::newRow("wristband YD") << w << "YD" << false << "" << "" << freeColour();
        // clang-format on
    }
    void tileTexts() {
        QFETCH(int, kind);
        QFETCH(QString, status);
        QFETCH(bool, held);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QColor, colour);
        const auto k = BoardKind(kind);
        std::vector<BoardResource> rows{{"A", "X1", "一号", "KD9", status, "类"}};
        std::vector<BoardHolder> holders;
        if (held)
            holders.push_back(
                {"X1", "H1", "BD1", "张三", QTime(9, 5), QDate(2026, 12, 9), QDate(2026, 12, 10)});
        const BoardPicture p = buildBoard(k, 1024, rows, holders);
        QCOMPARE(p.tiles[0].text, text);
        QCOMPARE(p.tiles[0].hint, hint);
        QCOMPARE(p.tiles[0].brush, colour);
        // A held tile carries the holder's bill. Otherwise a locker keeps its own bill code, and a
        // wristband has none.
        QCOMPARE(p.tiles[0].tileVouCode,
                 held ? QString("H1") : (k == BoardKind::Locker ? QString("KD9") : QString()));
        // The resource name appears in the top-right corner only on locker tiles.
        QCOMPARE(p.tiles[0].rightTopText, k == BoardKind::Locker ? QString("一号") : QString());
    }

    // A wristband bill without a member shows only the time; the first holder wins.
    void holderWithoutMember() {
        // Width 600 is used here; the time alone is shown when the holder has no member name. The
        // first holder H1 wins although the second one has a name.
        std::vector<BoardResource> rows{{"A", "X1", "", "", "ZY", "类"}};
        std::vector<BoardHolder> holders{{"X1", "H1", "", "", QTime(18, 30), {}, {}},
                                         {"X1", "H2", "", "李四", QTime(), {}, {}}};
        const BoardPicture p = buildBoard(BoardKind::Wristband, 600, rows, holders);
        QCOMPARE(p.tiles[0].text, QString("18:30"));
        QCOMPARE(p.tiles[0].tileVouCode, QString("H1"));
    }

    void clickColours() {
        const QStringList marks{"KX", "ZY", "XP", "TY"};
        std::vector<QColor> c{freeColour(), selectedColour(), inUseColour(), stoppedColour()};
        // Clicking another tile: all recoloured from marks ('XP' in use), the clicked one red.
        auto after = coloursAfterClick(BoardKind::Wristband, c, marks, 0);
        QCOMPARE(after, (std::vector<QColor>{selectedColour(), inUseColour(), inUseColour(),
                                             stoppedColour()}));
        // Clicking the red tile again gives back its colour only.
        after = coloursAfterClick(BoardKind::Wristband, after, marks, 0);
        QCOMPARE(after[0], freeColour());
        const QStringList lockerMarks{"CZ", "LZ"};
        // On the locker board 'CZ' maps to the in-use colour, and the clicked 'LZ' tile becomes
        // selected.
        after =
            coloursAfterClick(BoardKind::Locker, {selectedColour(), freeColour()}, lockerMarks, 1);
        QCOMPARE(after, (std::vector<QColor>{inUseColour(), selectedColour()}));
    }

    void menus() {
        using A = BoardAction;
        const auto w = BoardKind::Wristband, l = BoardKind::Locker;
        // With the second argument false the menu is empty, and a stopped 'TY' tile has none
        // either. An empty status gets the same menu as 'KX'.
        QVERIFY(menuFor(w, false, "ZY", false).empty());
        QVERIFY(menuFor(w, true, "TY", false).empty());
        QCOMPARE(menuFor(w, true, "KX", false), (std::vector<A>{A::Open, A::CancelBill}));
        QCOMPARE(menuFor(w, true, "", false), (std::vector<A>{A::Open, A::CancelBill}));
        QCOMPARE(menuFor(w, true, "XP", false),
                 (std::vector<A>{A::Order, A::Checkout, A::Deposit, A::CancelBill, A::RentLocker,
                                 A::ChangeWristband}));
        // With the last argument true, the locker change is appended to the end of the menu.
        QCOMPARE(menuFor(w, true, "ZY", true).back(), A::ChangeLocker);
        QCOMPARE(menuFor(l, true, "LZ", false), (std::vector<A>{A::Extend, A::Stop}));
        QCOMPARE(menuFor(l, true, "ZY", false), (std::vector<A>{A::Open}));
        QVERIFY(menuFor(l, true, "TY", false).empty());
    }

    void cardBoxStripsKeypadKeys() {
        // Only a trailing keypad operator is removed: a '+' inside the code stays, and an empty
        // text stays empty.
        QCOMPARE(stripKeypadKey("S001+"), QString("S001"));
        QCOMPARE(stripKeypadKey("S001-"), QString("S001"));
        QCOMPARE(stripKeypadKey("S001/"), QString("S001"));
        QCOMPARE(stripKeypadKey("S001*"), QString("S001"));
        QCOMPARE(stripKeypadKey("S+01"), QString("S+01"));
        QCOMPARE(stripKeypadKey(""), QString());
    }
};

QTEST_GUILESS_MAIN(TstBoardModel)
#include "tst_board_model.moc"
