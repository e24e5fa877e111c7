#include "../boards/BillDialogStandIns.h"
#include "../boards/BoardColours.h"
#include "VenueFixtures.h"
#include "VenueSession.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/BoardScreens.h"
#include "frontdesk/boards/MemberCardPanel.h"
#include "frontdesk/boards/TSY_ChangDiKaiDan.h"
#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/TGraphNode.h"
#include "frontdesk/lockers/LockerRental.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueOpening.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::Opened;

namespace {

// Every opening and booking falls on this day, and init sets the session clock to 10:00 on it.
const QDate kBoardDay(2026, 12, 12);

using test::shoot;
using test::tc;

// Opens a two-hour bill from 09:30 on the venue. A card sets member type '1' and card type '01';
// without one, both stay empty. On failure it only warns, then returns whatever vouCode the
// outcome carries.
QString openOn(const QString& venue, const QString& card = {}, const QString& locker = {}) {
    VenueOpeningInput in;
    in.ChangDiCode = venue;
    in.CardCode = card;
    in.MemberType = card.isEmpty() ? QString() : QStringLiteral("1");
    in.CardTypeCode = card.isEmpty() ? QString() : QStringLiteral("01");
    in.locker = locker;
    in.begin = QDateTime(kBoardDay, QTime(9, 30));
    in.end = in.begin.addSecs(7200);
    const DeskOutcome out = openVenueBill(in);
    if (!out.ok())
        qWarning() << out.message();
    return out.vouCode;
}

// Ten venues in two types: V1 occupied by M1's bill, V2 by a bill without a card, V3 still
// marked in use by a bill checked out since, V4 stopped, V9 and V10 of the second type.
struct VenueDay {
    QString billV1, billV2, closedV3;
};
VenueDay seedDay() {
    // Eight type-'A' venues plus V9 and V10 make the ten tiles that tiles() counts.
    test::seedVenues(8);
    test::addTennisCourts();
    test::addCard("M1", 300);
    VenueDay d;
    d.billV1 = openOn("V1", "M1");
    d.billV2 = openOn("V2");
    // V3 is opened like V1, and then its bill is marked checked out while Bas_ChangDi still
    // carries the bill; the board's refresh is what frees it.
    d.closedV3 = openOn("V3", "M1");
    db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = :v", {{"v", d.closedV3}});
    // V4 is stopped both through its status and through isStop.
    db::execute("UPDATE Bas_ChangDi SET Status = 'TY', isStop = 'y' WHERE ChangDiCode = 'V4'");
    // Bookings CD0..CD3 go on V5..V8 at 13:00, 14:00, 15:00 and 16:00, each 5400 s (90 minutes)
    // long; they leave those venues' Status at 'KX'.
    for (int i = 0; i < 4; ++i) {
        const QDateTime b(kBoardDay, QTime(13 + i, 0));
        test::addBooking(QStringLiteral("CD%1").arg(i), QStringLiteral("V%1").arg(5 + i), b,
                         b.addSecs(5400), "0", QStringLiteral("客人%1").arg(i));
    }
    return d;
}

// Walks the actions in a fixed order and keeps the text of each visible one, so expected lists
// must be written in that order.
QStringList visibleItems(TSY_ChangDiKaiDan& board) {
    QStringList out;
    for (BoardAction a : {BoardAction::Open, BoardAction::Order, BoardAction::Checkout,
                          BoardAction::Deposit, BoardAction::Book, BoardAction::RentLocker,
                          BoardAction::ChangeVenue, BoardAction::ChangeLocker})
        if (board.menuAction(a)->isVisible())
            out << board.menuAction(a)->text();
    return out;
}

class TstVenueBoardScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<test::VenueSession> session_;
    // Points into session_, and is set back to null in cleanup before the session is destroyed.
    ScriptedMessages* boxes_ = nullptr;
    std::unique_ptr<TSY_ChangDiKaiDan> board_;
    VenueDay day_;

    // Built on first use after init has seeded the day, at a layout width of 1024, then shown;
    // processEvents lets the show and the first layout run before a test reads the tiles.
    TSY_ChangDiKaiDan& board() {
        if (!board_) {
            board_ = std::make_unique<TSY_ChangDiKaiDan>();
            board_->setLayoutWidth(1024);
            board_->resize(1024, 700);
            board_->show();
            QCoreApplication::processEvents();
        }
        return *board_;
    }

private slots:
    void init() {
        session_ = std::make_unique<test::VenueSession>(QDateTime(kBoardDay, QTime(10, 0)));
        QVERIFY(session_->loggedIn);
        boxes_ = &session_->boxes;
        day_ = seedDay();
    }
    void cleanup() {
        // The board goes first, because it was built over the session's database and login.
        board_.reset();
        test::unregisterStandIns();
        boxes_ = nullptr;
        session_.reset();
    }

    // The tiles of a day: names top right, holders' times and members, the venue freed by
    // the refresh keeps its last bill's number, the stopped venue, two type headings.
    void tiles() {
        TSY_ChangDiKaiDan& b = board();
        QCOMPARE(b.windowTitle(), QStringLiteral("场地开单"));
        // Tiles are numbered from 1 in venue order, so tile(1) is V1, tile(9) is V9 and tile(10)
        // is V10.
        QCOMPARE(b.tileCount(), 10);
        QCOMPARE(b.picture().columns, 8);
        QCOMPARE(b.tile(1)->Width(), 120);
        QCOMPARE(b.tile(1)->Height(), 80);
        QCOMPARE(b.tile(1)->RightTopText(), QStringLiteral("1号场"));
        QCOMPARE(b.tile(1)->TileVouCode, day_.billV1);
        // V1's bill has member M1, so the time line is followed by the member's name.
        QCOMPARE(b.tile(1)->Text(), QStringLiteral("10:00\n\r会员M1"));
        QCOMPARE(b.tile(1)->Brush()->Color(), tc(inUseColour()));
        // V2's bill has no card, so only the time shows.
        QCOMPARE(b.tile(2)->Text(), QStringLiteral("10:00"));
        // Freed at the refresh: free, but still carrying the bill's number.
        QCOMPARE(test::venueField("V3", "Status"), QString("KX"));
        QCOMPARE(test::venueField("V3", "vouCode"), day_.closedV3);
        QCOMPARE(b.tile(3)->Text(), QStringLiteral("\n\r空闲"));
        QCOMPARE(b.tile(3)->TileVouCode, day_.closedV3);
        QCOMPARE(b.tile(4)->Text(), QStringLiteral("\n\r停用"));
        QCOMPARE(b.tile(4)->Brush()->Color(), tc(stoppedColour()));
        QCOMPARE(b.tile(9)->RightTopText(), QStringLiteral("网球1号"));
        // Heading index 1 is the second venue type's heading.
        QVERIFY(b.GLevelFenLei[1]->isVisible());
        QCOMPARE(b.GLevelFenLei[1]->text(), QStringLiteral(" ★网球场"));
        QStringList labels;
        for (QLabel* l : b.findChildren<QLabel*>())
            labels << l->text();
        for (const char* t : {"空闲", "占用", "停用", "会员卡号/场地号(F2)"})
            QVERIFY2(labels.contains(QString::fromUtf8(t)), t);
        // The member panel: the open bill's member; none over the freed venue.
        b.RoomCanvasObjectMouseEnter(b.tile(1));
        QVERIFY(b.PgcHint->isVisible());
        QCOMPARE(b.PgcHint->shown("MemberName"), QStringLiteral("会员M1"));
        b.RoomCanvasObjectMouseEnter(b.tile(3));
        QVERIFY(!b.PgcHint->isVisible());
        shoot(&b, "TSY_ChangDiKaiDan");
    }

    // The ribbon's 场地开单 and 场地预订 open the board and the booking page.
    void registered() {
        // registerBoardScreens fills the catalogue, and each ribbon action name must yield a
        // factory whose page reports the expected class name.
        registerBoardScreens();
        const auto& catalogue = shell::ScreenCatalogue::instance();
        for (const auto& [action, cls] :
             {std::pair{"actCDKD", "vadu::frontdesk::TSY_ChangDiKaiDan"},
              std::pair{"actCDYY", "vadu::frontdesk::TSY_ChangDiOrder"}}) {
            const shell::PageFactory factory = catalogue.pageFactory(QString::fromLatin1(action));
            QVERIFY2(bool(factory), action);
            std::unique_ptr<QWidget> page(factory(nullptr));
            QCOMPARE(QString::fromLatin1(page->metaObject()->className()),
                     QString::fromLatin1(cls));
        }
    }

    // The menu by the venue's status read again when it opens.
    void menus() {
        TSY_ChangDiKaiDan& b = board();
        // V5 is booked but its status is still 'KX', so it gets the free menu, and the popup marks
        // the tile with the selected colour.
        QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(5)));
        QCOMPARE(visibleItems(b), (QStringList{"场地开单", "场地预订"}));
        QCOMPARE(b.tile(5)->Brush()->Color(), tc(selectedColour()));
        // The popup on V1 also records the tile's bill as SelVouCode.
        QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(1)));
        QCOMPARE(b.SelVouCode, day_.billV1);
        QCOMPARE(visibleItems(b), (QStringList{"消费下单", "客人结账", "收缴押金", "场地预订",
                                               "储柜租用", "更换场地"}));
        // Nobody registered the order desk's dialogs: offered, but disabled.
        QVERIFY(!b.menuAction(BoardAction::Checkout)->isEnabled());
        QVERIFY(!b.menuAction(BoardAction::Order)->isEnabled());
        QVERIFY(b.menuAction(BoardAction::Deposit)->isEnabled());
        // Stopped V4 opens no menu, so the popup returns false.
        QVERIFY(!b.RoomCanvasObjectContextPopup(b.tile(4)));
        // A venue set occupied elsewhere since the refresh; a locker on the bill.
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY' WHERE ChangDiCode = 'V6'");
        QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(6)));
        QVERIFY(b.menuAction(BoardAction::Order)->isVisible());
        db::execute("UPDATE SY_OpenOrder SET ChuWuGuiCode = 'G001' WHERE vouCode = :v",
                    {{"v", day_.billV1}});
        // A locker set on V1's bill adds ChangeLocker at the next popup.
        QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(1)));
        QVERIFY(b.menuAction(BoardAction::ChangeLocker)->isVisible());
        // With V10's row deleted, its tile no longer opens a menu.
        db::execute("DELETE FROM Bas_ChangDi WHERE ChangDiCode = 'V10'");
        QVERIFY(!b.RoomCanvasObjectContextPopup(b.tile(10)));
    }

    // Enter checks the open bill out with the lock taken once and empties the box; '+'
    // orders on it, or opens a bill on a free venue.
    void cardBox() {
        TSY_ChangDiKaiDan& b = board();
        std::vector<Opened> opened;
        test::registerStandIns(&opened);
        struct EnterCase {
            QString text;
            QString opened; // the bill checked out, empty: none
            QString message;
        };
        // The venue code and the member card both lead to V1's bill; V5 has no open bill, V3's
        // bill has been checked out, and an empty box asks for input.
        const EnterCase enters[] = {
            {"V1", day_.billV1, {}}, {"M1", day_.billV1, {}},
            {"V2", day_.billV2, {}}, {"V5", {}, {}},
            {"V3", {}, {}},          {"", {}, QStringLiteral("请输入会员卡号或场地号!")}};
        for (const EnterCase& c : enters) {
            opened.clear();
            boxes_->clear();
            b.edtCardNo->setText(c.text);
            QTest::keyClick(b.edtCardNo, Qt::Key_Return);
            // A refusal keeps the text in the box; a checkout takes the lock for the dialog,
            // releases it afterwards and empties the box.
            if (c.opened.isEmpty()) {
                QVERIFY2(opened.empty(), qPrintable(c.text));
                QCOMPARE(b.edtCardNo->text(), c.text);
            } else {
                QCOMPARE(opened.size(), size_t(1));
                QCOMPARE(opened[0].className, QString("TSY_ItemJZDlg"));
                QCOMPARE(opened[0].inputs.value("CheckVouCode").toString(), c.opened);
                QVERIFY(opened[0].lockedMeanwhile);
                QVERIFY(!isBillLocked(c.opened));
                QCOMPARE(b.edtCardNo->text(), QString());
            }
            QCOMPARE(boxes_->lastText(), c.message);
        }
        // Locked elsewhere: refused, the box keeps the text.
        QVERIFY(!lockBill(day_.billV1));
        opened.clear();
        b.edtCardNo->setText("V1");
        // With the bill held, both Enter and '+' refuse with billLockedText, leave the text in
        // place and open nothing.
        QTest::keyClick(b.edtCardNo, Qt::Key_Return);
        QVERIFY(opened.empty());
        QCOMPARE(boxes_->lastText(), billLockedText());
        QCOMPARE(b.edtCardNo->text(), QString("V1"));
        QTest::keyClick(b.edtCardNo, '+');
        QVERIFY(opened.empty());
        QCOMPARE(boxes_->lastText(), billLockedText());
        // The bill is released so that the later '+' on V1 can take the lock.
        unlockBill(day_.billV1);

        struct PlusCase {
            QString text;
            QString message;
        };
        // '+' refusals for an unknown code, a stopped venue and an empty box, each keeping the
        // typed text.
        const PlusCase refusals[] = {{"V99", QStringLiteral("场地号[V99]不存在!")},
                                     {"V4", QStringLiteral("场地号[V4]已停用!")},
                                     {"", QStringLiteral("请输入场地号!")}};
        for (const PlusCase& c : refusals) {
            b.edtCardNo->setText(c.text);
            QTest::keyClick(b.edtCardNo, '+');
            QCOMPARE(boxes_->lastText(), c.message);
            QCOMPARE(b.edtCardNo->text(), c.text);
        }
        QVERIFY(opened.empty());
        // Unlike Enter, '+' on an occupied venue opens the order dialog and leaves the text in the
        // box.
        b.edtCardNo->setText("V1");
        QTest::keyClick(b.edtCardNo, '+');
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened[0].className, QString("TSY_ItemXDDlg"));
        QCOMPARE(opened[0].inputs.value("OrderVouCode").toString(), day_.billV1);
        QVERIFY(opened[0].lockedMeanwhile);
        QCOMPARE(b.edtCardNo->text(), QString("V1"));
        // A free venue: the venue bill opening.
        b.edtCardNo->setText("V5");
        test::ModalCloser closer;
        QTest::keyClick(b.edtCardNo, '+');
        QCOMPARE(closer.closed(), QString("vadu::frontdesk::TSY_CDKDDlg"));
        QCOMPARE(opened.size(), size_t(1));
    }

    // Without the order desk's dialogs the card box says so and locks nothing.
    void missingDialogs() {
        TSY_ChangDiKaiDan& b = board();
        b.edtCardNo->setText("V1");
        QTest::keyClick(b.edtCardNo, Qt::Key_Return);
        QCOMPARE(boxes_->lastText(), TSY_BoardPage::dialogMissingText(QStringLiteral("客人结账")));
        QCOMPARE(boxes_->lastText(), QStringLiteral("[客人结账]窗口尚未安装,无法打开!"));
        b.edtCardNo->setText("V1");
        QTest::keyClick(b.edtCardNo, '+');
        QCOMPARE(boxes_->lastText(), QStringLiteral("[消费下单]窗口尚未安装,无法打开!"));
        QVERIFY(!isBillLocked(day_.billV1));
    }

    // The menu's dialogs, and the right they ask for first.
    void menuDialogs() {
        TSY_ChangDiKaiDan& b = board();
        struct Case {
            int tile;
            BoardAction action;
            QString dialog;
        };
        // Each case pairs a tile and an action with the class of the dialog expected; tile 5 is
        // free and tile 1 is occupied.
        const Case cases[] = {{5, BoardAction::Open, "vadu::frontdesk::TSY_CDKDDlg"},
                              {5, BoardAction::Book, "vadu::frontdesk::TSY_ChangDiOrderDlg"},
                              {1, BoardAction::Book, "vadu::frontdesk::TSY_ChangDiOrderDlg"},
                              {1, BoardAction::ChangeVenue, "vadu::frontdesk::TSY_GHSPDlg"},
                              {1, BoardAction::Deposit, "vadu::frontdesk::TSY_ShouYaJinDlg"}};
        for (const Case& c : cases) {
            QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(c.tile)));
            test::ModalCloser closer;
            // Closing each dialog refreshes the board exactly once and leaves RefreshGate at "y".
            const int before = b.refreshCount();
            b.menuAction(c.action)->trigger();
            QCOMPARE(closer.closed(), c.dialog);
            QCOMPARE(b.refreshCount(), before + 1);
            QCOMPARE(b.RefreshGate, QString("y"));
        }
        // Double click: a free tile opens a bill.
        {
            test::ModalCloser closer;
            // A double click on a free tile goes to the opening dialog, like the Open action.
            b.RoomCanvasObjectDblClick(b.tile(6));
            QCOMPARE(closer.closed(), QString("vadu::frontdesk::TSY_CDKDDlg"));
        }
        // 更换储柜 of a bill without a locker.
        QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(1)));
        // V1's bill holds no locker in this test, so the change-locker button reports
        // noRentalText.
        b.btnGHWGClick();
        QCOMPARE(boxes_->lastText(), noRentalText());

        // A clerk without the ordering right: 场地预订, 更换场地 and 场地开单 are refused first.
        db::execute(
            "INSERT INTO Sys_Roles (SR_ID, SR_NM, isItemXiaDan) VALUES ('11', '实习', 'n')");
        db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                    "VALUES ('u3', '丙', '11', 'n', '')");
        QVERIFY(session_->dm.openLogin("u3"));
        for (BoardAction a : {BoardAction::Book, BoardAction::ChangeVenue}) {
            QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(1)));
            test::ModalCloser closer;
            b.menuAction(a)->trigger();
            QCOMPARE(boxes_->lastText(), QStringLiteral("没有此功能的操作权限!"));
            QCOMPARE(closer.closed(), QString());
        }
        b.btnGHWGClick();
        QCOMPARE(boxes_->lastText(), QStringLiteral("没有此功能的操作权限!"));
        QVERIFY(b.RoomCanvasObjectContextPopup(b.tile(5)));
        test::ModalCloser closer;
        b.menuAction(BoardAction::Open)->trigger();
        QCOMPARE(boxes_->lastText(), QStringLiteral("没有此功能的操作权限!"));
        QCOMPARE(closer.closed(), QString());
    }
};

} // namespace

// QTEST_MAIN is used because these tests create widgets and need an application object.
QTEST_MAIN(TstVenueBoardScreens)
#include "tst_venue_board_screens.moc"
