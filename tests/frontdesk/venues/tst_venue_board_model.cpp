/*
 * Table-driven tests of the venue board's pure logic. menuFor maps whether a venue row exists, its
 * status code and whether the bill holds a locker to the list of menu actions. boardActionText
 * gives the venue labels, and buildBoard turns venue rows plus bill holders into tile pictures of
 * fixed size. Nothing here touches a database or a widget, which lets the test run without an
 * application object.
 */
#include "frontdesk/boards/BoardModel.h"
#include "frontdesk/boards/TSY_BoardPage.h"

#include <QtTest>

using namespace vadu::frontdesk;

// Registers the action vector as a metatype so a QTest data column can carry it.
Q_DECLARE_METATYPE(std::vector<BoardAction>)

class TstVenueBoardModel : public QObject {
    Q_OBJECT

private slots:
    void menus_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("locker");
        QTest::addColumn<std::vector<BoardAction>>("items");
        // held is the menu of an occupied venue; heldLocker appends ChangeLocker at the end, and
        // the comparison checks order as well as contents.
        const std::vector<BoardAction> held{BoardAction::Order,      BoardAction::Checkout,
                                            BoardAction::Deposit,    BoardAction::Book,
                                            BoardAction::RentLocker, BoardAction::ChangeVenue};
        std::vector<BoardAction> heldLocker = held;
        heldLocker.push_back(BoardAction::ChangeLocker);
        const std::vector<BoardAction> free{BoardAction::Open, BoardAction::Book};
        // A missing row and status 'TY' both give an empty menu, while 'KX', 'YD' and an empty
        // status all give the two-item free menu.
        QTest::newRow("no row") << false << "" << false << std::vector<BoardAction>{};
        QTest::newRow("stopped") << true << "TY" << false << std::vector<BoardAction>{};
        QTest::newRow("free") << true << "KX" << false << free;
        QTest::newRow("booked") << true << "YD" << false << free;
        QTest::newRow("empty") << true << "" << false << free;
        QTest::newRow("occupied") << true << "ZY" << false << held;
        QTest::newRow("XP with locker") << true << "XP" << true << heldLocker;
    }
    void menus() {
        QFETCH(bool, exists);
        QFETCH(QString, status);
        QFETCH(bool, locker);
        QFETCH(std::vector<BoardAction>, items);
        // The vectors are compared with ==, so the same actions in a different order fail.
        QVERIFY(menuFor(BoardKind::Venue, exists, status, locker) == items);
    }

    void texts() {
        QCOMPARE(boardActionText(BoardKind::Venue, BoardAction::Open), QString("场地开单"));
        QCOMPARE(boardActionText(BoardKind::Venue, BoardAction::Book), QString("场地预订"));
        QCOMPARE(boardActionText(BoardKind::Venue, BoardAction::ChangeVenue), QString("更换场地"));
    }

    // Tiles: the venue's name top right, holders found by the venue's bill number, a venue
    // still marked in use without an open bill shows "占用", a booked venue no text.
    void tiles() {
        // The fourth field is the bill number that holders are matched by: V2's 'KD9' has no
        // holder, V3 is 'KX' with 'KD7', and V4 and V5 have none.
        const std::vector<BoardResource> rows{{"A", "V1", "1号场", "KD1", "ZY", "羽毛球场"},
                                              {"A", "V2", "2号场", "KD9", "ZY", "羽毛球场"},
                                              {"A", "V3", "3号场", "KD7", "KX", "羽毛球场"},
                                              {"A", "V4", "4号场", "", "YD", "羽毛球场"},
                                              {"A", "V5", "5号场", "", "TY", "羽毛球场"},
                                              {"A", "V6", "6号场", "KD2", "XP", "羽毛球场"}};
        BoardHolder h1{"KD1", "KD1", "", "张三", QTime(9, 5), {}, {}};
        BoardHolder h2{"KD2", "KD2", "HB1", "", QTime(10, 30), {}, {}};
        // At a layout width of 1200, every tile comes out 120 by 80.
        const BoardPicture p = buildBoard(BoardKind::Venue, 1200, rows, {h1, h2});
        QCOMPARE(p.tiles.size(), size_t(6));
        QCOMPARE(p.tiles[0].width, 120);
        QCOMPARE(p.tiles[0].height, 80);
        QCOMPARE(p.tiles[0].rightTopText, QString("1号场"));
        // A matched holder shows its time as HH:mm, then "\n\r" and the client; h2 has no client,
        // so V6 shows only "10:30" and carries h2's merge number.
        QCOMPARE(p.tiles[0].text, QString("09:05\n\r张三"));
        QCOMPARE(p.tiles[0].brush, inUseColour());
        // V2 is marked 'ZY' but no holder matches KD9, so its tile falls back to the in-use text.
        QCOMPARE(p.tiles[1].text, QString("\n\r占用"));
        QCOMPARE(p.tiles[2].text, QString("\n\r空闲"));
        QCOMPARE(p.tiles[2].tileVouCode, QString("KD7")); // a freed venue keeps its number
        QCOMPARE(p.tiles[3].text, QString());
        QCOMPARE(p.tiles[3].brush, freeColour());
        QCOMPARE(p.tiles[4].brush, stoppedColour());
        QCOMPARE(p.tiles[5].brush, freeColour());
        QCOMPARE(p.tiles[5].text, QString("10:30"));
        QCOMPARE(p.tiles[5].tileMergevouCode, QString("HB1"));
    }
};

QTEST_APPLESS_MAIN(TstVenueBoardModel)
#include "tst_venue_board_model.moc"
