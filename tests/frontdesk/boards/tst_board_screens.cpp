/*
 * Drives the front-desk boards (wristband, venue and locker tiles) and their rental, deposit,
 * change and hire-log screens against a fresh test database for each test, then checks tile texts
 * and colours, focus, scroll positions, message texts, database fields and printed slip lines.
 * Each test seeds rows with the helpers in the anonymous namespace or the test namespace, builds a
 * widget, and drives it by direct slot calls, QTest keys and clicks, or hand-built wheel and move
 * events. init builds the database, a logged-in data module, fixed rights, a fixed clock, scripted
 * message boxes and a slip sink before every test, and cleanup drops them in reverse order. Tests
 * that must see which bill dialog a board opens call registerStandIns, which fills a vector of
 * Opened records, and cleanup unregisters them again. openBoardInTabs opens a board inside
 * shell::PageTabs in an active window, so focus starts where the main window would put it.
 */
#include "BillDialogStandIns.h"
#include "BoardColours.h"
#include "BoardFixtures.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/DateFilter.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/MemberCardPanel.h"
#include "frontdesk/boards/TSY_CWGHire.h"
#include "frontdesk/boards/TSY_ChangDiKaiDan.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/boards/TSY_ShouPaiKaiDan.h"
#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/TGraphNode.h"
#include "frontdesk/canvas/THotelRoom.h"
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"
#include "frontdesk/lockers/LockerRental.h"
#include "frontdesk/lockers/SlipPrinter.h"
#include "frontdesk/lockers/TSY_CWGHireLog.h"
#include "frontdesk/lockers/TSY_ChuWuDlg.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/PageTabs.h"
#include "stock/widgets/PickerEdit.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::Opened;
using test::registerStandIns;
using test::unregisterStandIns;

namespace {

using test::shoot;
using test::tc;

// 200 wristbands in two types, some in use with bills, a few stopped.
void seedBigBoard() {
    // Base rows with no generated wristbands, so the loop below supplies all 200 tiles; wristband
    // type A and locker type G are used below without being inserted here, so they must come from
    // these base rows.
    test::seedBoards(0, 0);
    // Type B with OrderID 2 sorts after type A, which makes it the second heading the board shows
    // (GLevelFenLei[1], " ★女宾手牌").
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) VALUES "
                "('B', '女宾手牌', 2)");
    // Wristbands 1 to 120 fall under type A and 121 to 200 under type B.
    for (int i = 1; i <= 200; ++i) {
        // Zero-padded to three digits, so 7 becomes "007" and 200 stays "200"; the same text
        // serves as code and name.
        const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        // Every 17th wristband (17, 34, … 187: 11 of them) gets status 'TY' and the rest 'KX';
        // tile 34 is the one the wristband test expects to read "停用".
        db::execute(
            "INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, OrderID, Status, "
            "isStop) "
            "VALUES (:c, :t, :c, :o, :s, 'n')",
            {{"c", code}, {"t", i <= 120 ? "A" : "B"}, {"o", i}, {"s", i % 17 == 0 ? "TY" : "KX"}});
    }
    // Member card M1 is the card the odd-numbered bills below carry.
    test::addCard("M1", 300);
    // Bills fall on wristbands 3, 10, 17 … 199, 29 in all; odd numbers take card M1 and even ones
    // none, so bill KD3 on wristband 003 is a member's bill.
    for (int i = 3; i <= 200; i += 7)
        test::addBill(QStringLiteral("KD%1").arg(i),
                      QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? "M1" : "");
    // Second locker type, ordered after G.
    db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) VALUES "
                "('H', '小柜', 2)");
    // Lockers L001 to L200, type G for 1 to 100 and H for 101 to 200, named "N号柜"; every 23rd (23,
    // 46 … 184: 8 of them) is 'TY', and the locker test expects tile 23 to offer no menu.
    for (int i = 1; i <= 200; ++i)
        db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, "
                    "OrderID, Status, vouCode) "
                    "VALUES (:c, :t, :n, :o, :s, '')",
                    {{"c", QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'))},
                     {"t", i <= 100 ? "G" : "H"},
                     {"n", QStringLiteral("%1号柜").arg(i)},
                     {"o", i},
                     {"s", i % 23 == 0 ? "TY" : "KX"}});
}

// A desk's board of 400 wristbands (S001..) or 400 venues (V001..), the 20th held by member
// 8001's bill KD20 and the 21st by member 8002's bill KD21.
void seedBoardOf400(bool venues) {
    // For wristbands the helper builds all 400 wristbands; for venues it builds none, and the
    // venues are inserted further down.
    test::seedBoards(venues ? 0 : 400, 0);
    // Two member cards, one per held tile.
    test::addCard("8001", 100);
    test::addCard("8002", 100);
    // The wristband board needs only the two bills, made by the shared helper, and ends here.
    if (!venues) {
        // Bill KD20 on wristband S020 for card 8001; the scroll and card tests click tile 20 and
        // later expect KD20 to be ordered.
        test::addBill("KD20", "S020", "8001");
        // Bill KD21 on S021 for card 8002; swiping "8002" must check out this bill.
        test::addBill("KD21", "S021", "8002");
        return;
    }
    // A single venue type, so all 400 venues fall under one heading.
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) "
                "VALUES ('A', '羽毛球场', 1)");
    // Venues V001 to V400, all status 'KX' and not stopped, in code order.
    for (int i = 1; i <= 400; ++i)
        db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, "
                    "Status, vouCode, isStop) VALUES (:c, 'A', :c, :o, 'KX', '', 'n')",
                    {{"c", QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'))}, {"o", i}});
    // One entry per held venue, unpacked into bill code, venue and card.
    for (const auto& [vou, venue, card] :
         {std::tuple{"KD20", "V020", "8001"}, std::tuple{"KD21", "V021", "8002"}}) {
        // Venue bills are written straight into SY_OpenOrder with vouType 'CD' and an empty
        // MergevouCode, created at 09:05 on the fixed clock's day.
        db::execute("INSERT INTO SY_OpenOrder (vouCode, vouType, Status, CardCode, ChangDiCode, "
                    "CreateDateTime, MergevouCode) VALUES (:v, 'CD', '0', :c, :d, :t, '')",
                    {{"v", vou},
                     {"c", card},
                     {"d", venue},
                     {"t", db::toDbDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 5)))}});
        // Each held venue is marked 'ZY' and carries its bill's code, which links the tile to the
        // bill.
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE ChangDiCode = :d",
                    {{"v", vou}, {"d", venue}});
    }
}

// Clicks the middle of a board's tile.
void clickTile(TSY_BoardPage* board, int number) {
    // Takes tile coordinates in graph space and finds the tile's centre; a tile at Left 10 with
    // Width 80 gives x = 50.
    const canvas::TGraphNode* t = board->tile(number);
    const QPoint graph(t->Left() + t->Width() / 2, t->Top() + t->Height() / 2);
    // GraphToClientPoint turns the graph point into viewport pixels, so the click lands on the
    // tile whatever the scroll offset.
    QTest::mouseClick(board->RoomCanvas->viewport(), Qt::LeftButton, {},
                      board->RoomCanvas->GraphToClientPoint(graph.x(), graph.y()));
}

// Clicks a scroll bar of the board in its trough, past the thumb (a page on).
void clickPastTheThumb(QScrollBar* bar) {
    // Clicks three quarters along the trough on the bar's long axis; with the view at its start
    // the thumb sits at the near end, so the click falls past it and the bar moves by a page.
    const QPoint at = bar->orientation() == Qt::Vertical
                          ? QPoint(bar->width() / 2, bar->height() * 3 / 4)
                          : QPoint(bar->width() * 3 / 4, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
}

// Opens a board (by default 手牌开单) in page tabs on `window`, shown and active, as the main
// window's tabs open it; nullptr when the window never became active.
template <class Board = TSY_ShouPaiKaiDan>
Board* openBoardInTabs(QWidget& window, const QString& caption = QStringLiteral("手牌开单")) {
    // A 1024 by 760 window, the same width the page is laid out for below.
    window.resize(1024, 760);
    // The tabs are parented to the window and placed in a layout, so they fill it as the main
    // window's tabs do.
    auto* tabs = new shell::PageTabs(&window);
    (new QVBoxLayout(&window))->addWidget(tabs);
    window.show();
    window.activateWindow();
    // Focus tests need an active window; when it never becomes active the helper returns null and
    // every caller stops on QVERIFY.
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    // Filled only inside the factory, so it stays null if OpenPage never calls the factory before
    // returning.
    Board* page = nullptr;
    // OpenPage hands the factory the sheet to build on; the lambda captures `page` by reference,
    // which is only safe while this frame is live.
    tabs->OpenPage(caption, QIcon(), [&page](QWidget* sheet) {
        page = new Board(sheet);
        // Lays tiles out for 1024 pixels to match the window; refreshKeepsBothScrollPositions
        // later widens it to force a horizontal scroll bar.
        page->setLayoutWidth(1024);
        return page;
    });
    return page;
}

// Turns the mouse wheel over the board's tiles, `notches` notches down.
void wheelDown(canvas::THotelRoom* room, int notches) {
    // Events go to the viewport, where the scroll area takes wheel input, aimed at its centre.
    QWidget* area = room->viewport();
    const QPointF at = QRectF(area->rect()).center();
    for (int i = 0; i < notches; ++i) {
        // An angleDelta of (0, -120) is one standard notch downward, with no pixel delta; the
        // event is not inverted.
        QWheelEvent wheel(at, area->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event at once, so the scroll position can be read right after
        // each notch.
        QApplication::sendEvent(area, &wheel);
    }
}

} // namespace

// A QtTest case: each private slot is a test, and QtTest runs init before and cleanup after each
// one, including each data row.
class TstBoardScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> fixture_;
    // Data module opened with the admin login in init.
    std::unique_ptr<TPubDM> dm_;
    // Rights held for the test's lifetime; the boards read them while it lives.
    std::unique_ptr<test::FixedRights> rights_;
    // Clock pinned at 10:00 of a fixed day; the rental dialog's default begin date and the date
    // boxes' "今天" button both take that day.
    std::unique_ptr<FixedClock> clock_;
    // Records every message box text and icon; boxes_->answer() sets how the following question is
    // answered.
    std::unique_ptr<ScriptedMessages> boxes_;
    // Each printed slip as its list of lines, filled by the sink set in init; tests check lines by
    // index.
    std::vector<QStringList> slips_;

private slots:
    void init() {
        // A new database for every test, so rows seeded by one test never reach another.
        fixture_ = std::make_unique<test::TestDatabase>();
        dm_ = std::make_unique<TPubDM>();
        // The data module is created after the database, so its login runs against this test's
        // fixture.
        QVERIFY(dm_->openLogin("admin"));
        rights_ = std::make_unique<test::FixedRights>();
        clock_ = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // Scripted boxes built with true; the cancel test below shows that a confirmation is
        // accepted unless a test says otherwise.
        boxes_ = std::make_unique<ScriptedMessages>(true);
        // Cleared here as well as in cleanup, since a test's slips are counted from zero.
        slips_.clear();
        // The lambda captures this, which is why cleanup removes it before anything else.
        setSlipSink([this](const QStringList& lines) { slips_.push_back(lines); });
    }
    void cleanup() {
        // The slip sink goes first so nothing can still write into slips_ while the rest is torn
        // down.
        setSlipSink({});
        // Unregisters the dialog hooks tests installed with registerStandIns, so a later test that
        // registers none sees the dialogs disabled.
        unregisterStandIns();
        // The rest is dropped in reverse order of creation, with the database last since the data
        // module was opened on it.
        boxes_.reset();
        clock_.reset();
        rights_.reset();
        dm_.reset();
        fixture_.reset();
    }

    void wristbandBoardWith200Tiles() {
        seedBigBoard();
        TSY_ShouPaiKaiDan board;
        // At 1280 pixels the wristband board lays out 21 columns, as checked below.
        board.setLayoutWidth(1280);
        board.resize(1280, 900);
        board.show();
        // Lets the shown board load and lay out its tiles before they are counted.
        QCoreApplication::processEvents();
        QCOMPARE(board.tileCount(), 200);
        QCOMPARE(board.picture().columns, 21);
        // Only types A and B exist, so two headings show and the third stays hidden.
        QVERIFY(board.GLevelFenLei[0]->isVisible());
        QVERIFY(board.GLevelFenLei[1]->isVisible());
        QVERIFY(!board.GLevelFenLei[2]->isVisible());
        QCOMPARE(board.GLevelFenLei[1]->text(), QStringLiteral(" ★女宾手牌"));
        canvas::TGraphNode* t3 = board.tile(3);
        // Tile 3 is linked to bill KD3, and its text shows 09:05 and the member's name because the
        // bill carries card M1.
        QCOMPARE(t3->TileVouCode, QString("KD3"));
        QCOMPARE(t3->Text(), QStringLiteral("09:05\n\r会员M1"));
        // Tile 34 is one of the 'TY' rows (34 % 17 == 0).
        QCOMPARE(board.tile(34)->Text(), QStringLiteral("\n\r停用"));
        // Clicking colours the tile red and everything else by its mark.
        board.RoomCanvasObjectClick(board.tile(1));
        QCOMPARE(board.tile(1)->Brush()->Color(), tc(selectedColour()));
        board.RoomCanvasObjectClick(board.tile(3));
        QCOMPARE(board.tile(1)->Brush()->Color(), tc(freeColour()));
        QCOMPARE(board.tile(3)->Brush()->Color(), tc(selectedColour()));
        board.RoomCanvasObjectClick(board.tile(3));
        QCOMPARE(board.tile(3)->Brush()->Color(), tc(inUseColour()));
        // As drawn: the selected tile red inside, the others in their mark's colour.
        board.RoomCanvasObjectClick(board.tile(1));
        // The grab below needs the recolouring painted first.
        QCoreApplication::processEvents();
        const QImage drawn = board.RoomCanvas->viewport()->grab().toImage();
        // Samples 3 pixels in and 40 down inside a tile, reading graph coordinates as viewport
        // pixels, which holds only while the view is not scrolled.
        const auto inside = [&drawn, &board](int number) {
            const canvas::TGraphNode* t = board.tile(number);
            return drawn.pixelColor(t->Left() + 3, t->Top() + 40);
        };
        QCOMPARE(inside(1), selectedColour());
        QCOMPARE(inside(2), freeColour());
        QCOMPARE(inside(3), inUseColour());
        // Asks for the member panel near the bottom-right corner; the panel must still end inside
        // the board's width.
        QVERIFY(board.showMemberPanel("M1", QPoint(1200, 800)));
        QVERIFY(board.PgcHint->geometry().right() <= board.width());
        // Saves a screenshot of the board under this name.
        shoot(&board, "TSY_ShouPaiKaiDan");
    }

    void lockerBoardWith200Tiles() {
        seedBigBoard();
        // The input is built in a lambda called in place: a long-term rental of L005 for card M1,
        // with HireType "CZ" and a rent of 100.
        QVERIFY(rentLocker([] {
                    RentalInput in;
                    in.ChuWuGuiCode = "L005";
                    in.CardCode = "M1";
                    in.MemberType = "1";
                    in.CardTypeCode = "01";
                    in.BegDate = QDate(2026, 12, 1);
                    in.EndDate = QDate(2027, 3, 1);
                    in.HireType = "CZ";
                    in.rent = 100;
                    return in;
                }())
                    .ok());
        // L009 is set to 'LZ' and bill KD3 without any rental row; the stop action must find no
        // rental for it.
        db::execute(
            "UPDATE Bas_ChuWuGui SET Status = 'LZ', vouCode = 'KD3' WHERE ChuWuGuiCode = 'L009'");
        TSY_CWGHire board;
        board.setLayoutWidth(1280);
        board.resize(1280, 900);
        board.show();
        QCoreApplication::processEvents();
        QCOMPARE(board.tileCount(), 200);
        // At 1280 pixels the locker board lays out 10 columns.
        QCOMPARE(board.picture().columns, 10);
        // A rented locker shows the member and the rental period on its tile.
        QCOMPARE(board.tile(5)->Text(),
                 QStringLiteral("会员M1\n\r租用时段：2026-12-01至2027-03-01"));
        QCOMPARE(board.tile(9)->Text(), QStringLiteral("\n\r租用"));
        QCOMPARE(board.tile(9)->TileVouCode, QString("KD3"));
        // The locker's name, built from its number as "9号柜", is drawn in the tile's top-right
        // corner.
        QCOMPARE(board.tile(9)->RightTopText(), QStringLiteral("9号柜"));
        // The menu offers by the status read again: rented → 续租, 停租.
        QVERIFY(board.RoomCanvasObjectContextPopup(board.tile(5)));
        QVERIFY(board.menuAction(BoardAction::Extend)->isVisible());
        QVERIFY(board.menuAction(BoardAction::Stop)->isVisible());
        QVERIFY(!board.menuAction(BoardAction::Open)->isVisible());
        // Locker 23 is 'TY', so no menu opens on it.
        QVERIFY(!board.RoomCanvasObjectContextPopup(board.tile(23)));
        // 停租 on the 'LZ' tile whose rental is gone: no rental.
        board.RoomCanvasObjectContextPopup(board.tile(9));
        board.menuAction(BoardAction::Stop)->trigger();
        // The bare 'LZ' status is not enough: with no rental found, 停租 reports "没有租用储物柜!".
        QCOMPARE(boxes_->lastText(), QStringLiteral("没有租用储物柜!"));
        shoot(&board, "TSY_CWGHire");
        // Stop the long-term rental from the menu.
        board.RoomCanvasObjectContextPopup(board.tile(5));
        board.menuAction(BoardAction::Stop)->trigger();
        // Stopping the L005 rental sets the locker free in the database, and the refreshed tile
        // reads "空闲".
        QCOMPARE(test::lockerStatus("L005"), QString("KX"));
        QCOMPARE(board.tile(5)->Text(), QStringLiteral("\n\r空闲"));
    }

    // Bill dialogs nobody registered are offered disabled.
    void unregisteredBillDialogsAreDisabled() {
        // No registerStandIns here, so no bill dialog hook is present.
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_ShouPaiKaiDan board;
        board.setLayoutWidth(1024);
        board.show();
        QCoreApplication::processEvents();
        QVERIFY(board.RoomCanvasObjectContextPopup(board.tile(1)));
        QVERIFY(board.menuAction(BoardAction::Checkout)->isVisible());
        // 结账 shows but stays disabled when no checkout dialog is registered, while 收缴押金 stays
        // enabled.
        QVERIFY(!board.menuAction(BoardAction::Checkout)->isEnabled());
        QVERIFY(board.menuAction(BoardAction::Deposit)->isEnabled());
        // 更换储物柜 is hidden on the wristband board.
        QVERIFY(!board.menuAction(BoardAction::ChangeLocker)->isVisible());
        QVERIFY(board.RoomCanvasObjectContextPopup(board.tile(2)));
        QVERIFY(board.menuAction(BoardAction::Open)->isVisible());
        // On the free tile 2, 开单 is offered but disabled for the same reason.
        QVERIFY(!board.menuAction(BoardAction::Open)->isEnabled());
        QVERIFY(board.menuAction(BoardAction::CancelBill)->isVisible());
    }

    // The checkout runs with the bill locked; F5 and the timer do nothing meanwhile.
    void lockHeldAroundCheckout() {
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_ShouPaiKaiDan board;
        board.setLayoutWidth(1024);
        board.show();
        QCoreApplication::processEvents();
        std::vector<Opened> opened;
        int refreshesDuring = -1;
        // The callback runs while the checkout dialog counts as open: it presses F5, fires the
        // refresh timer and calls actOKExecute, then records how many refreshes those caused.
        registerStandIns(&opened, [&] {
            const int before = board.refreshCount();
            QTest::keyClick(&board, Qt::Key_F5);
            QMetaObject::invokeMethod(board.tmrNotCheckAndNotLeaveTimer, "timeout");
            board.actOKExecute();
            refreshesDuring = board.refreshCount() - before;
        });
        QVERIFY(board.RoomCanvasObjectContextPopup(board.tile(1)));
        QVERIFY(board.menuAction(BoardAction::Checkout)->isEnabled());
        const int before = board.refreshCount();
        // Triggering Checkout opens the dialog with the bill locked, so the callback above must
        // count zero refreshes.
        board.menuAction(BoardAction::Checkout)->trigger();
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened[0].className, QString("TSY_ItemJZDlg"));
        // The dialog receives the bill code, and a CheckMergevouCode input is always passed, even
        // for a bill that is not merged.
        QCOMPARE(opened[0].inputs.value("CheckVouCode").toString(), QString("KD1"));
        QVERIFY(opened[0].inputs.contains("CheckMergevouCode"));
        QVERIFY(opened[0].lockedMeanwhile);
        QCOMPARE(refreshesDuring, 0);
        // The lock is released when the dialog closes, and the board refreshes exactly once
        // afterwards.
        QVERIFY(!isBillLocked("KD1"));
        QCOMPARE(board.refreshCount(), before + 1);

        // Locked elsewhere: nothing opens.
        QVERIFY(!lockBill("KD1"));
        board.menuAction(BoardAction::Order)->trigger();
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(boxes_->lastText(), billLockedText());
        unlockBill("KD1");

        // Card box: '+' on a wristband with a bill orders; on a free one opens a bill; Enter
        // with a card's wristband checks out.
        QTest::keyClicks(board.edtCardNo, "S001");
        // '+' on a wristband that has a bill orders on that bill; the '+' itself is not left in
        // the box.
        QTest::keyClick(board.edtCardNo, '+');
        QCOMPARE(board.edtCardNo->text(), QString("S001"));
        QCOMPARE(opened.back().className, QString("TSY_ItemXDDlg"));
        QCOMPARE(opened.back().inputs.value("OrderVouCode").toString(), QString("KD1"));
        board.edtCardNo->setText("S002");
        QTest::keyClick(board.edtCardNo, '+');
        // '+' on a free wristband opens a new bill with that wristband as the main one.
        QCOMPARE(opened.back().className, QString("TSY_SPKDDlg"));
        QCOMPARE(opened.back().inputs.value("MainShouPaiCode").toString(), QString("S002"));
        board.edtCardNo->setText("S404");
        QTest::keyClick(board.edtCardNo, '+');
        // An unknown wristband is named in the message, and no dialog opens.
        QCOMPARE(boxes_->lastText(), QStringLiteral("手牌号[S404]不存在!"));
        board.edtCardNo->setText("S001");
        // Return on a wristband with a bill checks it out.
        QTest::keyClick(board.edtCardNo, Qt::Key_Return);
        QCOMPARE(opened.back().className, QString("TSY_ItemJZDlg"));
        board.edtCardNo->clear();
        QTest::keyClick(board.edtCardNo, Qt::Key_Return);
        // Return with an empty box only prompts for a number.
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入会员卡号或手牌号!"));
        // Typing a keypad key at the end is dropped.
        board.edtCardNo->setText("S00*");
        // A trailing '*' is removed even when the text is set directly, without any key press.
        QCOMPARE(board.edtCardNo->text(), QString("S00"));
        // F2, in the box or elsewhere on the board, selects what the box still holds, so that
        // the next number typed replaces it.
        for (QWidget* from :
             {static_cast<QWidget*>(board.edtCardNo), static_cast<QWidget*>(&board)}) {
            board.edtCardNo->setText("S001");
            // Deselecting first shows that the selection comes from F2 and not from setText.
            board.edtCardNo->deselect();
            QTest::keyClick(from, Qt::Key_F2);
            QTest::keyClicks(board.edtCardNo, "S002");
            // "S002" replaced "S001" completely, which proves F2 selected the whole text.
            QCOMPARE(board.edtCardNo->text(), QString("S002"));
        }
    }

    // The member panel that hovering an in-use tile opens stands beside the pointer: the tile
    // under the pointer still takes the double click, and after a rubber band over every tile
    // the double click orders on that tile's bill, not on the first of the band.
    void hoverPanelLeavesTheTileItsClicks() {
        // Twelve wristbands, with M1's bills on 2 and 10, so the band covers tiles on two bills.
        test::seedBoards(12, 0);
        test::addCard("M1", 100);
        test::addBill("KD2", "S002", "M1");
        test::addBill("KD10", "S010", "M1");
        TSY_ShouPaiKaiDan board;
        board.setLayoutWidth(1024);
        board.resize(1024, 700);
        board.show();
        // The band and the hover need real viewport geometry, so the test waits for the window to
        // be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        std::vector<Opened> opened;
        registerStandIns(&opened);
        QWidget* viewport = board.RoomCanvas->viewport();
        // Sends MouseMove events directly so they carry the buttons given; the rubber band needs
        // the held left button during the move.
        const auto mouseTo = [viewport](QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                             Qt::NoButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        };
        // A band from empty board space over every tile.
        const QPoint corner(viewport->width() - 4, viewport->height() - 4);
        QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
        mouseTo({1, 1}, Qt::LeftButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, {1, 1});
        // All 12 tiles end up selected, so a double click that went to the first selected tile
        // would order on KD2.
        QCOMPARE(board.RoomCanvas->SelectedObjects().Count(), 12);

        canvas::TGraphNode* tile = board.tile(10);
        QCOMPARE(tile->TileVouCode, QString("KD10"));
        const QPoint centre = tile->GetCenter();
        const QPoint at = board.RoomCanvas->GraphToClientPoint(centre.x(), centre.y());
        // Both the real cursor and a move event are placed on tile 10, so the board sees the
        // hover.
        QCursor::setPos(viewport->mapToGlobal(at));
        mouseTo(at, Qt::NoButton);
        QVERIFY(board.PgcHint->isVisible());
        // The panel shows the card of the bill on the hovered tile.
        QCOMPARE(board.PgcHint->shown("CardCode"), QString("M1"));
        // What lies under the pointer is the board, not the panel.
        const QPoint inPage = board.mapFromGlobal(viewport->mapToGlobal(at));
        // The panel's rectangle, in page coordinates, does not cover the pointer.
        QVERIFY(!board.PgcHint->geometry().contains(inPage));
        QWidget* under = board.childAt(inPage);
        QCOMPARE(under, viewport);
        // The double click goes to the widget that is really under the pointer, and it must order
        // on KD10, the hovered tile's bill.
        QTest::mouseDClick(under, Qt::LeftButton, {}, at);
        QVERIFY(!opened.empty());
        QCOMPARE(opened.back().className, QString("TSY_ItemXDDlg"));
        QCOMPARE(opened.back().inputs.value("OrderVouCode").toString(), QString("KD10"));
    }

    // By keys alone: the board opens (as the main window's tabs open it) with the card box
    // focused; arrows move between tiles, Enter does what a double click does, and the Menu
    // key or Shift+F10 opens the tile's menu, whose 收缴押金 is chosen by keys.
    void boardByKeys() {
        // Three wristbands, with a bill on the middle one only.
        test::seedBoards(3, 0);
        test::addBill("KD2", "S002");
        QWidget window;
        TSY_ShouPaiKaiDan* page = openBoardInTabs(window);
        QVERIFY(page);
        TSY_ShouPaiKaiDan& board = *page;
        std::vector<Opened> opened;
        registerStandIns(&opened);
        canvas::THotelRoom* room = board.RoomCanvas;
        // A card number typed at once lands in the card box.
        QCOMPARE(QApplication::focusWidget(), board.edtCardNo);
        QTest::keyClicks(QApplication::focusWidget(), "M9");
        QCOMPARE(board.edtCardNo->text(), QString("M9"));
        board.edtCardNo->clear();
        // Tab leads from the card box on to the tiles.
        QTest::keyClick(board.edtCardNo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), room);
        // Tab makes tile 1 current and shows it marked as the board takes the keys.
        QCOMPARE(room->CurrentObject(), board.tile(1)); // shown as the board takes the keys
        QTest::keyClick(room, Qt::Key_Right);
        QCOMPARE(room->CurrentObject(), board.tile(2));
        QCOMPARE(board.tile(2)->Brush()->Color(), tc(selectedColour())); // marked as clicked
        QTest::keyClick(room, Qt::Key_Return);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.back().className, QString("TSY_ItemXDDlg"));
        // Enter does what a double click does: it orders on the current tile's bill.
        QCOMPARE(opened.back().inputs.value("OrderVouCode").toString(), QString("KD2"));
        // The board was refreshed; the keys go on from the same tile.
        QCOMPARE(room->CurrentObject(), board.tile(2));
        QTest::keyClick(room, Qt::Key_Left);
        // Left goes back to the free tile 1, where Enter opens a bill.
        QTest::keyClick(room, Qt::Key_Return); // a free wristband: a bill is opened on it
        QCOMPARE(opened.back().className, QString("TSY_SPKDDlg"));
        QCOMPARE(opened.back().inputs.value("MainShouPaiCode").toString(), QString("S001"));
        // Right returns to tile 2, the billed tile whose menu the loop below uses.
        QTest::keyClick(room, Qt::Key_Right);

        // Opens the tile menu once with the Menu key and once with Shift+F10.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            QTest::keyClick(room, key, modifiers);
            QVERIFY(board.pm2->isVisible());
            QAction* deposit = board.menuAction(BoardAction::Deposit);
            QVERIFY(deposit->isVisible() && deposit->isEnabled());
            // Walks down the menu until 收缴押金 is active, at most 20 steps, so a missing action
            // fails the check instead of looping forever.
            for (int i = 0; i < 20 && board.pm2->activeAction() != deposit; ++i)
                QTest::keyClick(board.pm2, Qt::Key_Down);
            QCOMPARE(board.pm2->activeAction(), deposit);
            // The deposit dialog here is the real modal TSY_ShouYaJinDlg; the closer shuts it and
            // reports its class, and QTRY waits until the modal loop has run.
            test::ModalCloser closer;
            QTest::keyClick(board.pm2, Qt::Key_Return);
            QTRY_COMPARE(closer.closed(), QString("vadu::frontdesk::TSY_ShouYaJinDlg"));
        }

        // Away to the card box, a refresh, and back by Tab: the tile the keys were on is shown
        // as current, and the next arrow moves on from it.
        QTRY_COMPARE(QApplication::focusWidget(), room);
        QTest::keyClick(room, Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), board.edtCardNo);
        board.actOKExecute();
        // F2 moves to the card box, and the refresh then drops the mark from tile 2.
        QVERIFY(board.tile(2)->Brush()->Color() != tc(selectedColour()));
        QTest::keyClick(board.edtCardNo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), room);
        // Tab brings back the same current tile and marks it again, so Right moves on to tile 3.
        QCOMPARE(room->CurrentObject(), board.tile(2));
        QCOMPARE(board.tile(2)->Brush()->Color(), tc(selectedColour()));
        QTest::keyClick(room, Qt::Key_Right);
        QCOMPARE(room->CurrentObject(), board.tile(3));
    }

    // Whenever the board has the keys it shows the tile they act on, and the arrows move from
    // that tile: on a fresh start (F2, Tab), and back from the card box without a refresh.
    void boardShowsTheTileTheKeysActOn() {
        test::seedBoards(4, 0);
        QWidget window;
        TSY_ShouPaiKaiDan* page = openBoardInTabs(window);
        QVERIFY(page);
        TSY_ShouPaiKaiDan& board = *page;
        canvas::THotelRoom* room = board.RoomCanvas;
        // The tiles shown red, by number.
        const auto marked = [&board] {
            QList<int> red;
            for (int n = 1; n <= 4; ++n)
                if (board.tile(n)->Brush()->Color() == tc(selectedColour()))
                    red << n;
            return red;
        };
        // F2 from wherever focus is, then Tab from the card box back to the board.
        const auto backToTheBoard = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QCOMPARE(QApplication::focusWidget(), board.edtCardNo);
            QTest::keyClick(board.edtCardNo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), room);
        };

        backToTheBoard();
        // On a fresh start Tab marks tile 1, and only tile 1.
        QCOMPARE(marked(), QList<int>{1});
        QCOMPARE(room->CurrentObject(), board.tile(1));
        QTest::keyClick(room, Qt::Key_Right);
        QCOMPARE(marked(), QList<int>{2});
        QCOMPARE(room->CurrentObject(), board.tile(2));

        backToTheBoard();
        // Returning without a refresh keeps tile 2 marked and current, so Right moves to tile 3.
        QCOMPARE(marked(), QList<int>{2});
        QCOMPARE(room->CurrentObject(), board.tile(2));
        QTest::keyClick(room, Qt::Key_Right);
        QCOMPARE(marked(), QList<int>{3});
        QCOMPARE(room->CurrentObject(), board.tile(3));
    }

    // A refresh (F5 or the two-minute timer) never moves the view, whatever tile is current
    // and wherever the keys are: only the clerk's own keys and wheel do.
    void refreshKeepsTheView_data() {
        // Locker board or wristband board.
        QTest::addColumn<bool>("lockers");
        // What happens before the scroll: nothing, a click on tile 2, or a click and then focus in
        // the card box.
        QTest::addColumn<QString>("before");
        // Whether the refresh comes from the timer or from F5.
        QTest::addColumn<bool>("byTimer");
        QTest::newRow("储物柜租用, F5") << true << QString() << false;
        QTest::newRow("储物柜租用, timer") << true << QString() << true;
        QTest::newRow("储物柜租用, a tile clicked, F5") << true << QString("click") << false;
        QTest::newRow("手牌开单, a tile clicked, F5") << false << QString("click") << false;
        QTest::newRow("手牌开单, a tile clicked, timer") << false << QString("click") << true;
        QTest::newRow("手牌开单, a tile clicked, card box, F5")
            << false << QString("click, card box") << false;
        QTest::newRow("手牌开单, a tile clicked, card box, timer")
            << false << QString("click, card box") << true;
    }
    void refreshKeepsTheView() {
        QFETCH(bool, lockers);
        QFETCH(QString, before);
        QFETCH(bool, byTimer);
        seedBigBoard();
        QWidget window;
        // Both boards are used through their TSY_BoardPage base; the cast gives the conditional a
        // single type.
        TSY_BoardPage* board = lockers ? static_cast<TSY_BoardPage*>(openBoardInTabs<TSY_CWGHire>(
                                             window, QStringLiteral("储物柜租用")))
                                       : openBoardInTabs(window);
        QVERIFY(board);
        canvas::THotelRoom* room = board->RoomCanvas;
        if (lockers)
            QTRY_COMPARE(QApplication::focusWidget(), room); // the first tile is current
        if (before.startsWith(QLatin1String("click"))) {
            const canvas::TGraphNode* second = board->tile(2);
            // Clicks 5 pixels inside tile 2's top-left corner, using graph coordinates as viewport
            // pixels since nothing is scrolled yet.
            QTest::mouseClick(room->viewport(), Qt::LeftButton, {},
                              QPoint(second->Left() + 5, second->Top() + 5));
            QCOMPARE(room->CurrentObject(), board->tile(2));
        }
        if (before.endsWith(QLatin1String("card box"))) {
            board->edtCardNo->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), board->edtCardNo);
        }
        // Each row has a current tile: the clicked one, or for the unclicked locker rows the first
        // one.
        QVERIFY(room->CurrentObject());
        // Wheels one notch at a time until the view is at least 240 down, at most 50 notches.
        for (int notch = 0; notch < 50 && room->VertScrollBar()->Position() < 240; ++notch)
            wheelDown(room, 1);
        const int wheeled = room->VertScrollBar()->Position();
        QVERIFY(wheeled >= 240);
        // invokeMethod emits the timer's timeout without waiting for its period.
        if (byTimer)
            QMetaObject::invokeMethod(board->tmrNotCheckAndNotLeaveTimer, "timeout");
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        // Exactly one refresh beyond the one the opened page already counts.
        QCOMPARE(board->refreshCount(), 2);
        // The refresh leaves the wheeled position untouched, even with a current tile out of view.
        QCOMPARE(room->VertScrollBar()->Position(), wheeled);
        // The clerk's own keys still bring the current tile into view.
        room->setFocus();
        QTest::keyClick(room, Qt::Key_Right);
        // Moving to tile 3 with an arrow scrolls back up to show it.
        QVERIFY(room->VertScrollBar()->Position() < wheeled);
    }

    // A second click on the red tile shows it unmarked: then Enter opens nothing, since no
    // tile is shown as the one it acts on; a click on it again marks it and Enter opens it.
    void enterActsOnTheTileShown() {
        test::seedBoards(3, 0);
        test::addBill("KD2", "S002");
        QWidget window;
        TSY_ShouPaiKaiDan* board = openBoardInTabs(window);
        QVERIFY(board);
        std::vector<Opened> opened;
        registerStandIns(&opened);
        canvas::THotelRoom* room = board->RoomCanvas;
        const canvas::TGraphNode* second = board->tile(2);
        const QPoint onSecond(second->Left() + 5, second->Top() + 5);
        QTest::mouseClick(room->viewport(), Qt::LeftButton, {}, onSecond);
        // The first click marks tile 2.
        QCOMPARE(board->tile(2)->Brush()->Color(), tc(selectedColour()));
        // Apart from a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(room->viewport(), Qt::LeftButton, {}, onSecond);
        // The second click unmarks tile 2, which goes back to the in-use colour, and focus stays
        // on the tiles.
        QCOMPARE(board->tile(2)->Brush()->Color(), tc(inUseColour()));
        QCOMPARE(QApplication::focusWidget(), room);
        QTest::keyClick(room, Qt::Key_Return);
        // With no tile marked, Enter opens nothing.
        QCOMPARE(opened.size(), size_t(0));
        QCOMPARE(QApplication::focusWidget(), room);

        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(room->viewport(), Qt::LeftButton, {}, onSecond);
        // A third click marks tile 2 again, and Enter then orders on KD2.
        QCOMPARE(board->tile(2)->Brush()->Color(), tc(selectedColour()));
        QTest::keyClick(room, Qt::Key_Return);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.back().inputs.value("OrderVouCode").toString(), QString("KD2"));
    }

    // A card swiped after a click on the board's scroll bar lands in the card box: 020 (member
    // 8001's bill) clicked, F2 to the card box, a refresh, a click on the vertical scroll bar
    // past its thumb, then "8002" and Enter as a card reader types them. The scroll bar leaves
    // the keys in the card box, so 8002's bill is checked out, never 020's ordered.
    void cardSwipeAfterTheScrollBarReachesTheCardBox_data() {
        // Venue board or wristband board.
        QTest::addColumn<bool>("venues");
        // Whether the refresh comes from the timer or from F5.
        QTest::addColumn<bool>("byTimer");
        QTest::newRow("手牌开单, F5") << false << false;
        QTest::newRow("手牌开单, timer") << false << true;
        QTest::newRow("场地开单, F5") << true << false;
        QTest::newRow("场地开单, timer") << true << true;
    }
    void cardSwipeAfterTheScrollBarReachesTheCardBox() {
        QFETCH(bool, venues);
        QFETCH(bool, byTimer);
        seedBoardOf400(venues);
        QWidget window;
        TSY_BoardPage* board =
            venues ? static_cast<TSY_BoardPage*>(
                         openBoardInTabs<TSY_ChangDiKaiDan>(window, QStringLiteral("场地开单")))
                   : openBoardInTabs(window);
        QVERIFY(board);
        std::vector<Opened> opened;
        registerStandIns(&opened);
        canvas::THotelRoom* room = board->RoomCanvas;
        // With 400 tiles in a 760-pixel window the vertical bar must appear; QTRY waits for the
        // layout.
        QTRY_VERIFY(room->verticalScrollBar()->isVisible());

        clickTile(board, 20);
        // Tile 20 holds KD20, the bill a wrongly routed Enter would order on.
        QCOMPARE(board->tile(20)->Brush()->Color(), tc(selectedColour()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), board->edtCardNo);
        if (byTimer)
            QMetaObject::invokeMethod(board->tmrNotCheckAndNotLeaveTimer, "timeout");
        else
            QTest::keyClick(board->edtCardNo, Qt::Key_F5);
        // One refresh beyond the page's opening count.
        QCOMPARE(board->refreshCount(), 2);
        clickPastTheThumb(room->verticalScrollBar());
        // The trough click must scroll the view, and it must leave focus in the card box.
        QTRY_VERIFY(room->VertScrollBar()->Position() > 0);
        QCOMPARE(QApplication::focusWidget(), board->edtCardNo);

        // Typed as a card reader types, into whatever has focus.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8002"));
        QCOMPARE(board->edtCardNo->text(), QStringLiteral("8002"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.back().className, QString("TSY_ItemJZDlg"));
        // Exactly one dialog opens: the checkout of KD21, card 8002's bill, and no order on KD20.
        QCOMPARE(opened.back().inputs.value("CheckVouCode").toString(), QString("KD21"));
    }

    // Enter and the menu key on the board act on the tile shown marked, or on none: after a
    // refresh the tile the keys were on is no longer shown marked, and the board taking the
    // keys by the mouse (as a click gives them) marks none itself, so Enter opens nothing; Tab
    // shows the tile again, and then Enter opens it.
    void enterActsOnNoTileUnmarked() {
        seedBoardOf400(false);
        QWidget window;
        TSY_ShouPaiKaiDan* board = openBoardInTabs(window);
        QVERIFY(board);
        std::vector<Opened> opened;
        registerStandIns(&opened);
        canvas::THotelRoom* room = board->RoomCanvas;
        // Tile 20 is clicked and marked, then F2 and F5 clear the mark.
        clickTile(board, 20);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), board->edtCardNo);
        QTest::keyClick(board->edtCardNo, Qt::Key_F5);
        QVERIFY(board->tile(20)->Brush()->Color() != tc(selectedColour()));
        // Focus given with MouseFocusReason, as a click gives it; tile 20 is still current but is
        // not shown marked.
        room->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), room);
        QCOMPARE(room->CurrentObject(), board->tile(20));
        QTest::keyClick(room, Qt::Key_Return);
        QTest::keyClick(room, Qt::Key_Menu);
        // Neither Enter nor the Menu key acts while no tile is shown marked.
        QCOMPARE(opened.size(), size_t(0));
        QVERIFY(!board->pm2->isVisible());
        QTest::keyClick(room, Qt::Key_F2);
        QTest::keyClick(board->edtCardNo, Qt::Key_Tab);
        // F2 then Tab marks tile 20 again, and Enter orders on KD20.
        QCOMPARE(board->tile(20)->Brush()->Color(), tc(selectedColour()));
        QTest::keyClick(room, Qt::Key_Return);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.back().inputs.value("OrderVouCode").toString(), QString("KD20"));
    }

    // Every refresh keeps the view where the clerk scrolled it, across and down: F5, the timer
    // and the close of a dialog opened from the board. The board is laid out for 1600 pixels
    // in a window of 1024, so its last columns are reached only by scrolling across.
    void refreshKeepsBothScrollPositions_data() {
        // F5, the timer, or the close of a dialog opened by double click.
        QTest::addColumn<QString>("refresh");
        QTest::newRow("F5") << QString("F5");
        QTest::newRow("timer") << QString("timer");
        QTest::newRow("a dialog opened from the board closes") << QString("dialog");
    }
    void refreshKeepsBothScrollPositions() {
        QFETCH(QString, refresh);
        seedBoardOf400(false);
        QWidget window;
        TSY_ShouPaiKaiDan* board = openBoardInTabs(window);
        QVERIFY(board);
        // The 1600-pixel layout is wider than the 1024-pixel window; actOKExecute rebuilds the
        // tiles at that width, so a horizontal bar appears.
        board->setLayoutWidth(1600);
        board->actOKExecute();
        std::vector<Opened> opened;
        registerStandIns(&opened);
        canvas::THotelRoom* room = board->RoomCanvas;
        QTRY_VERIFY(room->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(room->verticalScrollBar()->isVisible());
        // A trough click on each bar moves the view both across and down.
        clickPastTheThumb(room->horizontalScrollBar());
        clickPastTheThumb(room->verticalScrollBar());
        QTRY_VERIFY(room->HorzScrollBar()->Position() > 0);
        QTRY_VERIFY(room->VertScrollBar()->Position() > 0);
        const int across = room->HorzScrollBar()->Position();
        const int down = room->VertScrollBar()->Position();
        // Baseline taken after the rebuild above, so only the refresh under test is counted.
        const int refreshes = board->refreshCount();
        if (refresh == "F5") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        } else if (refresh == "timer") {
            QMetaObject::invokeMethod(board->tmrNotCheckAndNotLeaveTimer, "timeout");
        } else {
            // A tile in view, opened by a double click: 项目下单 on its bill, then closed.
            int shown = 0;
            // Finds the first tile wholly inside the viewport: its top-left point plus 5 and that
            // point moved by its width and height must both fall in the viewport, so a tile whose
            // point maps to (-30, 12) is skipped.
            for (int n = 1; n <= board->tileCount() && !shown; ++n) {
                const canvas::TGraphNode* t = board->tile(n);
                const QPoint at = room->GraphToClientPoint(t->Left() + 5, t->Top() + 5);
                if (room->viewport()->rect().contains(at) &&
                    room->viewport()->rect().contains(at + QPoint(t->Width(), t->Height())))
                    shown = n;
            }
            QVERIFY(shown > 0);
            const canvas::TGraphNode* t = board->tile(shown);
            // The double click orders on that tile's bill; the registered dialog closes at once,
            // and its close triggers the refresh.
            QTest::mouseDClick(room->viewport(), Qt::LeftButton, {},
                               room->GraphToClientPoint(t->Left() + 5, t->Top() + 5));
            QCOMPARE(opened.size(), size_t(1));
        }
        // One refresh, and both scroll positions exactly as before.
        QCOMPARE(board->refreshCount(), refreshes + 1);
        QCOMPARE(room->HorzScrollBar()->Position(), across);
        QCOMPARE(room->VertScrollBar()->Position(), down);
    }

    // 开单取消 from the board: a bill another workstation holds is refused before the question.
    void cancelOfALockedBill() {
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_ShouPaiKaiDan board;
        board.setLayoutWidth(1024);
        board.show();
        QCoreApplication::processEvents();
        // KD1 is locked from outside the board before 开单取消 is chosen.
        QVERIFY(!lockBill("KD1"));
        QVERIFY(board.RoomCanvasObjectContextPopup(board.tile(1)));
        board.menuAction(BoardAction::CancelBill)->trigger();
        QCOMPARE(boxes_->lastText(), billLockedText());
        // Only the lock message shows; the cancel question is never asked, and the bill stays
        // uncancelled.
        QCOMPARE(boxes_->shown().size(), size_t(1));
        QCOMPARE(test::billField("KD1", "isCancel"), QString("n"));
        unlockBill("KD1");
        QVERIFY(board.RoomCanvasObjectContextPopup(board.tile(1)));
        board.menuAction(BoardAction::CancelBill)->trigger();
        // Once unlocked, the question is asked, the scripted answer accepts it, and the bill is
        // cancelled, leaving tile 1 free.
        QCOMPARE(boxes_->lastText(), QStringLiteral("确定要取消单号[KD1]吗?"));
        QCOMPARE(test::billField("KD1", "isCancel"), QString("y"));
        QCOMPARE(board.tile(1)->Text(), QStringLiteral("\n\r空闲"));
    }

    void rentalDialog() {
        test::seedBoards();
        // Card M1 is built by the helper with these arguments; below, a rent of 71 is refused and
        // 70 accepted for it.
        test::addCard("M1", 20, "y", 50);
        test::addBill("KD1", "S001");
        TSY_ChuWuDlg dlg;
        // Fields are set before show, since the dialog reads them as it opens.
        dlg.HireMode = "Add";
        dlg.ChuWuGuiCode = "G002";
        dlg.opvouCode = "KD1";
        // The rental is to go into bill KD1, and the test checks the bill's locker afterwards.
        dlg.RentalData.takeIntoBill = true;
        dlg.show();
        QCoreApplication::processEvents();
        // The title carries the locker's name, the wristband comes from the bill, and the begin
        // date is the fixed clock's day.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("储物柜：2号柜"));
        QVERIFY(dlg.rbLZ->isChecked());
        QCOMPARE(dlg.edtShouPaiCode->text(), QString("S001"));
        QCOMPARE(dlg.edtBegDate->date(), QDate(2026, 12, 12));
        dlg.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入会员卡号!"));
        dlg.edtCardCode->setText("M1");
        dlg.btnOKClick();
        // A typed card is refused until Enter has looked it up.
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入会员卡号后按回车键!"));
        // Enter looks the card up and fills the member's name.
        QTest::keyClick(dlg.edtCardCode, Qt::Key_Return);
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("会员M1"));
        dlg.edtCardCode->setText("M2");
        dlg.btnOKClick();
        // Changing the number after a lookup needs Enter again; this message text differs from the
        // one above.
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入会员卡号按回车键!"));
        dlg.edtCardCode->setText("M1");
        dlg.edtHireMoney->setText("-1");
        dlg.btnOKClick();
        // A negative rent is refused.
        QCOMPARE(boxes_->lastText(), QStringLiteral("租金不能小于0,请重新输入!"));
        dlg.edtHireMoney->setText("71");
        dlg.btnOKClick();
        // A rent above what the card allows is refused, and the message names the amount.
        QCOMPARE(boxes_->lastText(), QStringLiteral("卡中余额不足[71],请及时充值!"));
        // The date boxes' "清除" empties a date, which the save refuses; "今天" fills it.
        dlg.edtHireMoney->setText("70");
        // 清除 leaves an invalid date and empty text.
        dlg.edtBegDate->clearButton()->click();
        QVERIFY(!dlg.edtBegDate->date().isValid());
        QCOMPARE(dlg.edtBegDate->text(), QString());
        dlg.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入开始日期!"));
        // 今天 fills the fixed clock's day.
        dlg.edtBegDate->todayButton()->click();
        QCOMPARE(dlg.edtBegDate->date(), QDate(2026, 12, 12));
        dlg.edtEndDate->clearButton()->click();
        dlg.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入结束日期!"));
        // An end date before the begin date is refused.
        dlg.edtEndDate->setDate(QDate(2026, 12, 11));
        dlg.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("开始日期不能大于结束日期!"));
        dlg.edtEndDate->setDate(QDate(2026, 12, 13));
        shoot(&dlg, "TSY_ChuWuDlg");
        dlg.btnOKClick();
        // The save reports success, accepts the dialog, links G002 to the bill, sets the locker to
        // 'LZ' and prints one slip.
        QCOMPARE(boxes_->lastText(), QStringLiteral("租用成功!"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(test::billField("KD1", "ChuWuGuiCode"), QString("G002"));
        QCOMPARE(test::lockerStatus("G002"), QString("LZ"));
        QCOMPARE(slips_.size(), size_t(1));
        QCOMPARE(slips_[0].value(2), QStringLiteral("  储物柜租用单"));
        // The slip carries the rental code the save stored in RentalData.
        QCOMPARE(slips_[0].value(6), QStringLiteral("租用单号:") + dlg.RentalData.vouCode);
        QCOMPARE(slips_[0].value(18), QStringLiteral("租    金:70.00"));
        QCOMPARE(slips_[0].value(24), QStringLiteral("客人签名:"));
    }

    // The rental dialog's read button follows the workstation's card medium like every card
    // box; where it reads nothing a click looks the typed number up (chip numbers too).
    void rentalDialogReadButton() {
        test::seedBoards();
        test::addCard("M1", 20);
        test::addCard("M2", 20, "n", 0, "3");
        auto medium = [](const char* value) {
            // Writes the workstation setting the test treats as the card medium; each dialog built
            // afterwards reads it.
            db::execute("UPDATE Sys_iniSet SET iniValue = :v WHERE iniCode = '200100'",
                        {{"v", QString::fromLatin1(value)}});
        };
        // One row per medium value: whether the read button is enabled, and its tooltip.
        const struct {
            const char* medium;
            bool enabled;
            QString hint;
        } cases[] = {{"0", false, QString()},
                     {"1", true, QStringLiteral("读磁条卡")},
                     {"2", true, QStringLiteral("读IC卡")},
                     {"9", true, QStringLiteral("读卡")}};
        for (const auto& c : cases) {
            medium(c.medium);
            // A fresh dialog for each case, so each one reads the setting just written.
            TSY_ChuWuDlg dlg;
            dlg.ChuWuGuiCode = "G001";
            dlg.show();
            QCoreApplication::processEvents();
            // QVERIFY2 names the medium value on failure.
            QVERIFY2(dlg.btnReadCard->isEnabled() == c.enabled, c.medium);
            if (c.enabled)
                QCOMPARE(dlg.btnReadCard->toolTip(), c.hint);
        }
        medium("9");
        TSY_ChuWuDlg dlg;
        dlg.ChuWuGuiCode = "G001";
        dlg.show();
        QCoreApplication::processEvents();
        // With medium "9" a click looks up the typed number: "XM1" resolves to card M1 and its
        // member, and the card can rent.
        dlg.edtCardCode->setText("XM1");
        dlg.btnReadCardClick();
        QCOMPARE(dlg.edtCardCode->text(), QString("M1"));
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("会员M1"));
        QVERIFY(dlg.rentCard());
        dlg.edtCardCode->setText("M2");
        dlg.btnReadCardClick();
        // A card built as lost is refused with its own message and cannot rent.
        QCOMPARE(boxes_->lastText(), QStringLiteral("会员卡号[M2]已挂失,暂不能使用!"));
        QVERIFY(!dlg.rentCard());
        dlg.edtCardCode->setText("M9");
        dlg.btnReadCardClick();
        // An unknown card is refused, and the member name is cleared.
        QCOMPARE(boxes_->lastText(), QStringLiteral("无效的会员卡号,请重新输入!"));
        QCOMPARE(dlg.edtMemberName->text(), QString());
    }

    void depositDialog() {
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_ShouYaJinDlg dlg;
        dlg.opvouCode = "KD1";
        dlg.show();
        QCoreApplication::processEvents();
        // The wristband comes from the bill, and the deposit already paid starts at 0.00.
        QCOMPARE(dlg.edtShouPaiCode->text(), QString("S001"));
        QCOMPARE(dlg.edtYiJiaoYaJin->text(), QString("0.00"));
        dlg.payments->addLine();
        // Adding a line with no payment type picked is refused.
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入结账方式!"));
        dlg.payments->choose("XJ", "现金");
        dlg.payments->amountEdit->setText("0");
        dlg.payments->addLine();
        // An amount of 0 is refused with a prompt to enter an amount.
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入结帐金额后按回车键!"));
        dlg.payments->amountEdit->setText("100");
        // Return in the amount box adds the cash row of 100.
        QTest::keyClick(dlg.payments->amountEdit, Qt::Key_Return);
        dlg.payments->choose("YHK", "银行卡");
        dlg.payments->amountEdit->setText("-20");
        // A bank-card row of -20 is added, so two rows total 100 - 20 = 80.
        dlg.payments->addLine();
        QCOMPARE(dlg.payments->count(), 2);
        QCOMPARE(dlg.payments->lblFooter->text(), QStringLiteral("行数：2    合计：80.00"));
        dlg.edtMemo->setPlainText("押金备注");
        shoot(&dlg, "TSY_ShouYaJinDlg");
        // The save writes 80 against KD1 and prints one slip.
        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(depositsOfBill("KD1"), 80.0);
        QCOMPARE(slips_.size(), size_t(1));
        // Two payment rows: user at 16, time at 18, signature at 20.
        QCOMPARE(slips_[0].value(10), QStringLiteral("收缴押金:80.00"));
        QCOMPARE(slips_[0].value(12), QStringLiteral("现金:100.00"));
        QCOMPARE(slips_[0].value(16), QStringLiteral("操作用户:admin"));
        QCOMPARE(slips_[0].value(20), QStringLiteral("客人签名:"));

        // A second deposit: a typed payment not added becomes the row; the first shows.
        TSY_ShouYaJinDlg second;
        second.opvouCode = "KD1";
        second.show();
        QCoreApplication::processEvents();
        // The second dialog shows the 80.00 already paid.
        QCOMPARE(second.edtYiJiaoYaJin->text(), QString("80.00"));
        second.payments->choose("XJ", "现金");
        second.payments->amountEdit->setText("30");
        // The typed 30, never added as a row, is taken as the payment on OK: 80 + 30 = 110.
        second.btnOKClick();
        QCOMPARE(depositsOfBill("KD1"), 110.0);
    }

    // The deposit amount is read by the one parse of typed numbers: refused texts name the
    // field and add nothing; blanks and full-width digits are taken.
    void depositDialogTypedAmounts_data() {
        // The text typed into the amount box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: added
        // The deposit expected once saved, for rows that are accepted.
        QTest::addColumn<double>("amount");
        // Each of these texts is refused, and the message quotes the text back.
        for (const char* t : {"nan", "inf", "-inf", "1e308", "1e12", "7e", "0x10", "1,5"})
            QTest::newRow(t)
                << QString(t)
                << QStringLiteral("[结账金额]中输入的[%1]不是有效的数值,请重新输入!").arg(t) << 0.0;
        // clang-format off
        QTest::newRow("0.005") << "0.005" << "[结账金额]最多只能有2位小数,请重新输入!" << 0.0;
        // Surrounding blanks are ignored.
        QTest::newRow(" 7 ") << " 7 " << QString() << 7.0;
        // Full-width digits are accepted, giving 70.0.
        QTest::newRow("full-width") << QStringLiteral("\uFF17\uFF10") << QString() << 70.0;
        // clang-format on
    }
    void depositDialogTypedAmounts() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, amount);
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_ShouYaJinDlg dlg;
        dlg.opvouCode = "KD1";
        dlg.show();
        QCoreApplication::processEvents();
        dlg.payments->choose("XJ", "现金");
        dlg.payments->amountEdit->setText(typed);
        // addLine runs the same parse on the typed text.
        dlg.payments->addLine();
        if (!message.isEmpty()) {
            QCOMPARE(boxes_->lastText(), message);
            // A refused text adds no row, so nothing can be saved.
            QCOMPARE(dlg.payments->count(), 0);
            return;
        }
        QCOMPARE(dlg.payments->count(), 1);
        // An accepted row is saved, and the deposit equals the parsed amount.
        dlg.btnOKClick();
        QCOMPARE(depositsOfBill("KD1"), amount);
    }

    // A payment typed but not added is taken beside the rows already added (cash 100 with
    // Enter, then 银行卡 typed), or refused with its message and no deposit written.
    void depositTakesTypedPayment_data() {
        // The payment type picked for the second payment, or none.
        QTest::addColumn<QString>("type"); // "" none picked
        // The amount typed for that payment without adding it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // "" saved
        // Deposit expected in the database for KD1.
        QTest::addColumn<double>("deposit");
        // clang-format off
        QTest::newRow("typed beside a row") << "YHK" << "20" << "" << 120.0;
        QTest::newRow("refused text beside a row") << "YHK" << "2o" << "[结账金额]中输入的[2o]不是有效的数值,请重新输入!" << 0.0;
        // A type with amount 0 is refused, and this message asks for a 充值 amount.
        QTest::newRow("type without amount") << "YHK" << "0" << "请输入充值金额后按回车键!" << 0.0;
        QTest::newRow("amount without type") << "" << "20" << "请输入结账方式!" << 0.0;
        // Nothing picked and 0 typed adds nothing, so only the cash row is saved.
        QTest::newRow("nothing typed") << "" << "0" << "" << 100.0;
        // clang-format on
    }
    void depositTakesTypedPayment() {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, deposit);
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_ShouYaJinDlg dlg;
        dlg.opvouCode = "KD1";
        dlg.show();
        QCoreApplication::processEvents();
        dlg.payments->choose("XJ", "现金");
        dlg.payments->amountEdit->setText("100");
        // The cash row of 100 is added with Return, before the case's own input.
        QTest::keyClick(dlg.payments->amountEdit, Qt::Key_Return);
        QCOMPARE(dlg.payments->count(), 1);
        // Clears the messages so that only those from OK are compared.
        boxes_->clear();
        if (!type.isEmpty())
            dlg.payments->choose(type, "银行卡");
        dlg.payments->amountEdit->setText(typed);
        dlg.btnOKClick();
        QCOMPARE(depositsOfBill("KD1"), deposit);
        if (message.isEmpty()) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY(boxes_->shown().empty());
            // Counts the detail rows under KD1's deposit headers: 2 when the typed payment was
            // taken beside the cash row, 1 otherwise.
            const int rows =
                db::scalar("SELECT COUNT(*) FROM SY_OrderDepositaDetail d JOIN SY_OrderDeposita h "
                           "ON h.vouCode = d.vouCode WHERE h.opvouCode = 'KD1'")
                    .toInt();
            QCOMPARE(rows, type.isEmpty() ? 1 : 2);
            return;
        }
        // The single message shown; no deposit is written, the typed text stays in the box, and no
        // slip is printed.
        QCOMPARE(boxes_->texts(), QStringList{message});
        QVERIFY(dlg.result() != int(QDialog::Accepted));
        QCOMPARE(dlg.payments->amountEdit->text(), typed);
        QCOMPARE(slips_.size(), size_t(0));
    }

    void changeDialogs() {
        test::seedBoards();
        test::addBill("KD1", "S001");
        TSY_GHSPDlg band;
        band.vouCode = "KD1";
        band.OldShouPaiCode = "S001";
        band.show();
        QCoreApplication::processEvents();
        QCOMPARE(band.windowTitle(), QStringLiteral("更换手牌"));
        QCOMPARE(band.edtOldCode->text(), QString("S001"));
        band.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("请输入手牌号!"));
        // Choosing the old wristband again is refused because it is not free, with a critical
        // icon.
        band.edtNewCode->edit()->setText("S001");
        band.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("手牌号[S001]不在空闲状态,请查证!"));
        QCOMPARE(boxes_->shown().back().icon, QMessageBox::Critical);
        band.edtNewCode->edit()->setText("S002");
        shoot(&band, "TSY_GHSPDlg");
        // The first confirmation after answer(false) is refused, and the bill keeps S001; the next
        // click is accepted and the bill moves to S002.
        boxes_->answer(false);
        band.btnOKClick();
        QCOMPARE(test::billField("KD1", "ShouPaiCode"), QString("S001"));
        band.btnOKClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("确定要将手牌号[S001]更换为[S002]吗?"));
        QCOMPARE(test::billField("KD1", "ShouPaiCode"), QString("S002"));

        TSY_GHCWGDlg locker;
        locker.vouCode = "KD1";
        // The bill has no locker G001, so the change fails and G002 stays free.
        locker.OldChuWuGuiCode = "G001";
        locker.show();
        QCoreApplication::processEvents();
        QCOMPARE(locker.windowTitle(), QStringLiteral("更换储物柜"));
        locker.edtNewCode->edit()->setText("G002");
        shoot(&locker, "TSY_GHCWGDlg");
        locker.btnOKClick();
        // The bill holds no locker G001: nothing changes.
        QCOMPARE(boxes_->lastText(), QStringLiteral("更换储物柜失败!"));
        QCOMPARE(test::lockerStatus("G002"), QString("KX"));
    }

    void hireLogPage() {
        test::seedBoards();
        test::addCard("M1", 500);
        // Two rentals by M1 of G001 and G002 for a month each, at a rent of 25.
        for (const char* l : {"G001", "G002"}) {
            RentalInput in;
            in.ChuWuGuiCode = l;
            in.CardCode = "M1";
            in.MemberType = "1";
            in.CardTypeCode = "01";
            in.BegDate = QDate(2026, 12, 12);
            in.EndDate = QDate(2027, 1, 12);
            in.HireType = "CZ";
            in.rent = 25;
            QVERIFY(rentLocker(in).ok());
        }
        // Stopping G001 leaves one stopped rental and one running.
        QVERIFY(stopRental("G001", {}).ok());
        TSY_CWGHireLog page;
        page.resize(1100, 500);
        page.show();
        QCoreApplication::processEvents();
        // Both rentals are listed, and G002's rental is the first row.
        QCOMPARE(page.MainData->rowCount(), 2);
        QCOMPARE(page.MainData->valueAt(0, page.MainData->fieldIndex("ChuWuGuiName")).toString(),
                 QStringLiteral("2号柜"));
        shoot(&page, "TSY_CWGHireLog");
        // Ticking both stop-date filters keeps only the stopped rental.
        page.dtpStopFrom->setTicked(true);
        page.dtpStopTo->setTicked(true);
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 1);
        page.dtpStopFrom->setTicked(false);
        page.dtpStopTo->setTicked(false);
        // A member-name filter matches part of a name: "会员" finds both rows and "张" none.
        page.edtMemberName->setText("会员");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 2);
        page.edtMemberName->setText("张");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 0);
        page.edtMemberName->clear();
        // With the hire dates unticked and locker G002 typed, only that locker's rental is listed.
        page.dtpHireFrom->setTicked(false);
        page.dtpHireTo->setTicked(false);
        page.edtCWG->edit()->setText("G002");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 1);
    }
};

// Builds the application object and runs every private slot; the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstBoardScreens)
#include "tst_board_screens.moc"
