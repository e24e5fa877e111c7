/*
 * Drives the venue front-desk screens through Qt Test: the opening dialog, the booking dialog, the
 * booking grid view, the venue-change dialog and the locker checks of the opening dialog. Each
 * test builds a fresh test database, pins the time with a fixed clock, seeds the venue data and
 * only then creates and shows its dialog, because the dialogs read the clock and the tables when
 * shown. Message boxes are captured by a scripted message object, so a test checks the exact texts
 * shown. It then checks widget contents, the dialog result and the rows written. Data-driven cases
 * pair a _data slot with QFETCH, and some screens are saved as screenshots.
 */
#include "VenueFixtures.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/venues/TSY_CDKDDlg.h"
#include "frontdesk/venues/TSY_ChangDiOrderDlg.h"
#include "frontdesk/venues/VenueGridView.h"
#include "frontdesk/venues/VenueOpening.h"
#include "frontdesk/venues/VenueTimes.h"
#include "stock/widgets/PickerEdit.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// Shared "now" for most tests; its seconds never reach the dialogs, which show the begin time to
// the minute (19:40).
const QDateTime kScreensNow(QDate(2026, 12, 12), QTime(19, 40, 20));

using test::shoot;

// Stores a small solid-colour JPEG as the card's photo, so the opening dialog has a picture to
// load for that member.
void addPhoto(const QString& card) {
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    // The buffer writes straight into the jpeg byte array, and it must be opened for writing
    // before the image can be saved into it.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    db::execute("INSERT INTO HY_Photo (CardCode, Photo1) VALUES (:c, :p)",
                {{"c", card}, {"p", jpeg}});
}

} // namespace

// Each private slot is one test, run in declaration order by QTEST_MAIN, and each builds its own
// fixture, so no state carries over between tests.
class TstVenueScreens : public QObject {
    Q_OBJECT

private slots:
    // Opening a venue: defaults from the venue, end time derived from hours, member lookup and the
    // checks made on OK.
    void openingDialog() {
        test::TestDatabase fixture;
        FixedClock clock(kScreensNow);
        test::seedVenues();
        test::addCard("M1", 88.5);
        test::addCard("M2", 10);
        // An end date earlier than the fixed clock's day makes M2 an expired card.
        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode = 'M2'",
                    {{"d", db::toDbDate(QDate(2026, 1, 1))}});
        // A card without an end date is refused as expired: M1 is valid for years.
        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode = 'M1'",
                    {{"d", db::toDbDate(QDate(2030, 12, 31))}});
        addPhoto("M1");
        ScriptedMessages boxes;
        TSY_CDKDDlg dlg;
        // The venue code must be set before show, since the defaults shown are loaded for it.
        dlg.ChangDiCode = "V1";
        dlg.show();
        // Lets the loading that show triggers run before the fields are read.
        QCoreApplication::processEvents();
        QCOMPARE(dlg.windowTitle(), QString("场地开单"));
        QCOMPARE(dlg.edtCDH->text(), QString("V1"));
        QCOMPARE(dlg.edtBDXM->text(), QString("CD01"));
        QCOMPARE(dlg.edtBDXMM->text(), QString("场地费"));
        QCOMPARE(dlg.edtBeginTime->text(), QString("2026-12-12 19:40"));
        QCOMPARE(dlg.edtXSS->text(), QString("1"));
        QCOMPARE(dlg.edtEndTime->text(), QString("2026-12-12 20:40"));
        // The end time is recomputed as begin plus the hours typed: 19:40 + 2.5 h = 22:10, and
        // 19:40 + 0.25 h = 19:55.
        dlg.edtXSS->setText("2.5");
        QCOMPARE(dlg.edtEndTime->text(), QString("2026-12-12 22:10"));
        dlg.edtXSS->setText("0.25");
        QCOMPARE(dlg.edtEndTime->text(), QString("2026-12-12 19:55"));

        // An expired card is refused and attaches nothing; a chip number is replaced.
        dlg.LoadVenueMember("XM2");
        QCOMPARE(boxes.lastText(), QString("会员卡号[XM2]已过有效期[2026-01-01]!"));
        QVERIFY(!dlg.member());
        dlg.edtCardCode->setText("XM1");
        dlg.LoadVenueMember("XM1");
        // The chip number XM1 is replaced by the card code M1.
        QCOMPARE(dlg.edtCardCode->text(), QString("M1"));
        QCOMPARE(dlg.edtMemberName->text(), QString("会员M1"));
        // The balance 88.5 is shown with two decimals.
        QCOMPARE(dlg.edtCardYuE->text(), QString("88.50"));
        QVERIFY(!dlg.imgMember->pixmap().isNull());
        // A chip number typed for the wristband; the opened bill records it as S002.
        dlg.edtSPH->setText("C2");
        shoot(&dlg, "TSY_CDKDDlg");

        // A card code edited after the member was loaded is refused on OK.
        dlg.edtCardCode->setText("M9");
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QString("会员卡号[M1]已更改为[M9],请查证!"));
        dlg.edtCardCode->setText("M1");
        // Month 13 makes the text unparsable.
        dlg.edtEndTime->setText("2026-13-12 20:00");
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QString("预离时间格式有误!"));
        // 19:00 is before the 19:40 begin time.
        dlg.edtEndTime->setText("2026-12-12 19:00");
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QString("预离时间必须大于开场时间!"));
        // None of the refused attempts wrote an order.
        QCOMPARE(test::rowCount("SY_OpenOrder"), 0);
        // Two hours gives an end time of 21:40, which passes every check.
        dlg.edtXSS->setText("2");
        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const QString bill = dlg.openedBill();
        QCOMPARE(test::billField(bill, "CardCode"), QString("M1"));
        QCOMPARE(test::billField(bill, "ShouPaiCode"), QString("S002"));
        // The venue now points at the new bill.
        QCOMPARE(test::venueField("V1", "vouCode"), bill);
    }

    // A wristband typed or read into 手牌号 is taken by its code or its chip number, as the
    // opening takes it, and one that cannot be taken is refused with its reason and kept.
    void typedWristbandByCodeOrChip_data() {
        // typed is the key input, shown is the text expected afterwards, and an empty refusal
        // means no box at all.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("code") << "S002"
                              << "S002"
                              << "";
        QTest::newRow("chip number") << "C2"
                                     << "S002"
                                     << "";
        QTest::newRow("unknown") << "Z9"
                                 << "Z9"
                                 << "手牌号[Z9]不存在,请查证!";
        QTest::newRow("in use, by code") << "S003"
                                         << "S003"
                                         << "手牌号[S003]已在使用,请查证!";
        // A refused chip number stays as typed and is not turned into its code.
        QTest::newRow("in use, by chip") << "C3"
                                         << "C3"
                                         << "手牌号[C3]已在使用,请查证!";
    }
    void typedWristbandByCodeOrChip() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        FixedClock clock(kScreensNow);
        test::seedVenues();
        // Puts S003, the wristband behind chip C3 in these cases, in use.
        db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = 'S003'");
        ScriptedMessages boxes;
        TSY_CDKDDlg dlg;
        dlg.ChangDiCode = "V1";
        dlg.show();
        // Key events only reach the field once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.edtSPH->setFocus();
        QTest::keyClicks(dlg.edtSPH, typed);
        // Leaving the field by Tab is what triggers the lookup.
        QTest::keyClick(dlg.edtSPH, Qt::Key_Tab);
        QCOMPARE(dlg.edtSPH->text(), shown);
        QCOMPARE(boxes.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // On a refusal the focus stays in the field so it can be corrected.
        QCOMPARE(dlg.edtSPH->hasFocus(), !refusal.isEmpty());
    }

    // A stopped billing item: the opening is rolled back, the dialog still closes.
    void stoppedItem() {
        test::TestDatabase fixture;
        FixedClock clock(kScreensNow);
        test::seedVenues();
        // Stops CD01, the billing item bound to the venue.
        db::execute("UPDATE Sp_ItemDetail SET isStop = 'y' WHERE ItemCode = 'CD01'");
        ScriptedMessages boxes;
        TSY_CDKDDlg dlg;
        dlg.ChangDiCode = "V2";
        dlg.show();
        QCoreApplication::processEvents();
        // A stopped item is still shown as the bound item; only the opening fails.
        QCOMPARE(dlg.edtBDXMM->text(), QString("场地费"));
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QString("绑定下单失败!"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(test::rowCount("SY_OpenOrder"), 0);
        // The venue status still reads KX, so nothing of the opening was kept.
        QCOMPARE(test::venueField("V2", "Status"), QString("KX"));
    }

    // The booking dialog from a stopped venue's tile, a day with a booking, a frozen card.
    void bookingDialog() {
        test::TestDatabase fixture;
        // Nine o'clock, earlier than both seeded bookings.
        FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        test::seedVenues();
        db::execute("UPDATE Bas_ChangDi SET isStop = 'y' WHERE ChangDiCode = 'V3'");
        test::addCard("M1", 10, "n", 0, "2");
        // Two bookings on V1 on the same day, 10:00-11:00 and 15:00-16:00.
        test::addBooking("CD0", "V1", QDateTime(QDate(2026, 12, 12), QTime(10, 0)),
                         QDateTime(QDate(2026, 12, 12), QTime(11, 0)), "0", "王五");
        test::addBooking("CD1", "V1", QDateTime(QDate(2026, 12, 12), QTime(15, 0)),
                         QDateTime(QDate(2026, 12, 12), QTime(16, 0)), "0", "赵六");
        ScriptedMessages boxes;
        TSY_ChangDiOrderDlg dlg;
        dlg.ChangDiCode = "V3";
        dlg.show();
        QCoreApplication::processEvents();
        // The venue the dialog was opened for is listed first, even though it is stopped.
        QCOMPARE(dlg.bookedVenues(), QStringList{"V3"});
        QCOMPARE(dlg.tv->topLevelItemCount(), 1);
        QCOMPARE(dlg.tv->topLevelItem(0)->childCount(), 2); // the stopped venue is not offered
        // The end time starts empty, so it does not parse.
        QVERIFY(!parseVenueTime(dlg.edtEndTime->text()).isValid());
        dlg.edtSPH->setText("V3");
        // Typing the stopped venue again is refused and does not add a second V3.
        dlg.edtSPHKeyDown();
        QCOMPARE(boxes.lastText(), QString("场地编码[V3]已停用,请查证!"));
        // V1 from the tree: its booking of today shows once; V2 typed shows none.
        dlg.tv->setCurrentItem(dlg.tv->topLevelItem(0)->child(0));
        dlg.tvDblClick();
        // A second double-click on the same venue does not list it twice.
        dlg.tvDblClick();
        dlg.edtSPH->setText("V2");
        dlg.edtSPHKeyDown();
        QCOMPARE(dlg.bookedVenues(), (QStringList{"V3", "V1", "V2"}));
        QCOMPARE(dlg.grdBooked->rowCount(), 1);
        QCOMPARE(dlg.grdBooked->item(0, 1)->text(), QString("王五"));
        dlg.LoadBookingMember("XM1");
        QCOMPARE(dlg.edtMemberName->text(), QString("会员M1"));
        dlg.edtPhone->setText("13900000000");
        dlg.edtBeginTime->setText("2026-12-12 10:30");
        dlg.edtXSS->setText("2");
        // 10:30 + 2 h = 12:30.
        QCOMPARE(dlg.edtEndTime->text(), QString("2026-12-12 12:30"));
        dlg.mm1->setPlainText("生日聚会");
        shoot(&dlg, "TSY_ChangDiOrderDlg");
        // F4 confirms like OK; the span 10:30-12:30 overlaps V1's 10:00-11:00 booking, so it is
        // refused.
        QTest::keyClick(&dlg, Qt::Key_F4);
        QCOMPARE(boxes.lastText(),
                 QString("场地[V1]在时段[2026-12-12 10:00]->[2026-12-12 11:00]内已被预订,请查证!"));
        // Only the two seeded bookings exist: the refused booking wrote nothing.
        QCOMPARE(test::rowCount("SY_ChangDiOrder"), 2);
        // Row 1 of the list V3, V1, V2 is V1, the venue with the clashing booking.
        dlg.grdVenues->setCurrentCell(1, 0);
        dlg.btnDelClick();
        // Books V3 and V2, making 2 seeded + 2 new = 4 rows.
        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto row = db::firstRow("SELECT * FROM SY_ChangDiOrder WHERE ChangDiCode = 'V3'");
        QCOMPARE(row->value("vouCode").toString(), dlg.bookedNumber());
        QCOMPARE(row->value("CardCode").toString(), QString("M1"));
        // With a member loaded, the client is the member's name.
        QCOMPARE(row->value("OrderClient").toString(), QString("会员M1"));
        QCOMPARE(row->value("Memo").toString(), QString("生日聚会"));
        QCOMPARE(test::rowCount("SY_ChangDiOrder"), 4);
    }

    // The arrival time is read as every typed date and time is, typed key by key or pasted:
    // a form of the table books at that minute; any other text is refused as "预抵时间格式有误!",
    // kept as it came, and nothing is booked. Before, the box took the slash and dot forms and
    // a one-digit hour, and garbled a valid time pasted with blanks around it.
    void bookingTimeForms_data() {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("typed");
        // An invalid QDateTime marks a form that must be refused.
        QTest::addColumn<QDateTime>("booked"); // invalid: refused
        const QDateTime at(QDate(2027, 2, 8), QTime(10, 31));
        // Each form is run once typed key by key and once pasted.
        for (const bool pasted : {false, true}) {
            const char* way = pasted ? "pasted" : "typed";
            QTest::addRow("%s, dashes", way) << pasted << "2027-02-08 10:31" << at;
            QTest::addRow("%s, blanks around", way) << pasted << " 2027-02-08 10:31 " << at;
            QTest::addRow("%s, short parts", way) << pasted << "2027-2-8 10:31" << at;
            QTest::addRow("%s, slashes", way) << pasted << "2027/02/08 10:31" << QDateTime();
            QTest::addRow("%s, dots", way) << pasted << "2027.2.8 10:31" << QDateTime();
            QTest::addRow("%s, one-digit hour", way) << pasted << "2027-02-08 9:05" << QDateTime();
            QTest::addRow("%s, stray digit", way) << pasted << "12027-02-08 10:31" << QDateTime();
        }
    }
    void bookingTimeForms() {
        QFETCH(bool, pasted);
        QFETCH(QString, typed);
        QFETCH(QDateTime, booked);
        test::TestDatabase fixture;
        // The clock is a week before the booked day, so every valid form lies in the future.
        FixedClock clock(QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
        test::seedVenues();
        ScriptedMessages boxes;
        TSY_ChangDiOrderDlg dlg;
        dlg.ChangDiCode = "V2";
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.edtMemberName->setText("张三");
        dlg.edtPhone->setText("13900000000");
        dlg.edtBeginTime->setFocus();
        // Ctrl+A selects the current text so the input replaces it.
        QTest::keyClick(dlg.edtBeginTime, Qt::Key_A, Qt::ControlModifier);
        if (pasted) {
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(dlg.edtBeginTime, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(dlg.edtBeginTime, typed);
        }
        // 12:00 is after 10:31, so only the begin time's form decides the outcome.
        dlg.edtEndTime->setText("2027-02-08 12:00");
        dlg.btnOKClick();
        if (booked.isValid()) {
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            // Only one booking can exist, so the first row is the one just made.
            const auto row = db::firstRow("SELECT BegDateTime FROM SY_ChangDiOrder");
            QVERIFY(row);
            QCOMPARE(db::readDateTime(row->value("BegDateTime")), booked);
            return;
        }
        QCOMPARE(boxes.texts(), QStringList{"预抵时间格式有误!"});
        // The refused text stays exactly as it came, blanks included.
        QCOMPARE(dlg.edtBeginTime->text(), typed);
        QCOMPARE(test::rowCount("SY_ChangDiOrder"), 0);
    }

    // A day of bookings on the grid view: blocks merged and coloured, labels shown.
    void gridView() {
        test::TestDatabase fixture;
        const QDate day(2026, 12, 12);
        FixedClock clock(QDateTime(day, QTime(14, 20)));
        // Eight venues; V8 is stopped below, leaving seven rows under two header rows.
        test::seedVenues(8);
        const char* clients[] = {"张三", "李四", "王五", "赵六", "孙七", "周八"};
        for (int i = 0; i < 12; ++i) {
            // Spreads the bookings over the day: for i = 3 the start is 8 + 15 % 13 = 10 o'clock
            // at minute 0, the length is 3600 + 3 * 1800 = 9000 s (2.5 h), on V4 for the fourth
            // client.
            const QDateTime b(day, QTime(8 + (i * 5) % 13, (i % 3) * 20));
            test::addBooking(QStringLiteral("CD%1").arg(i), QStringLiteral("V%1").arg(i % 6 + 1), b,
                             b.addSecs(3600 + (i % 4) * 1800), "0", clients[i % 6]);
        }
        db::execute("UPDATE Bas_ChangDi SET isStop = 'y' WHERE ChangDiCode = 'V8'");
        VenueOpeningInput in;
        in.ChangDiCode = "V7";
        in.begin = QDateTime(day, QTime(14, 20));
        in.end = in.begin.addSecs(3600);
        // Opens V7 from 14:20 for one hour; the update below stretches every order detail to
        // 16:00.
        QVERIFY(openVenueBill(in).ok());
        db::execute("UPDATE SY_OrderDetail SET EndDateTime = :e",
                    {{"e", db::toDbDateTime(QDateTime(day, QTime(16, 0)))}});
        GridSettings settings;
        // 08:00 to 22:00 is 14 hours; with 84 cells after the 3 label columns, each cell is 10
        // minutes and an hour header spans 6 cells.
        settings.cellsStart = "08:00";
        settings.cellsEnd = "22:00";
        VenueGridView view;
        view.showGrid(BuildVenueGrid(settings, LoadVenueGrid("ALL", day), QTime(14, 20)));
        view.resize(1300, 260);
        view.show();
        QCOMPARE(view.rowCount(), 2 + 7);
        QCOMPARE(view.columnCount(), 87);
        QCOMPARE(view.columnSpan(0, 0), 3);
        QCOMPARE(view.columnSpan(0, 3), 6);
        // Column 3 + 38 is 38 * 10 min after 08:00, which is 14:20, the time passed as now.
        QCOMPARE(view.item(1, 3 + 38)->text(), QString(":"));
        // V7 is occupied from 14:20 to 16:00 (row 8).
        QCOMPARE(view.item(8, 3 + 38)->background().color(), kOccupiedColour);
        // 14:20 to 16:00 is 100 minutes, merged into a single run of 10 cells.
        QCOMPARE(view.columnSpan(8, 3 + 38), 10);
        int labelled = 0;
        for (int r = 2; r < view.rowCount(); ++r)
            for (int c = 3; c < view.columnCount(); ++c)
                if (view.item(r, c)->background().color() == kBookingColour &&
                    !view.item(r, c)->text().isEmpty())
                    ++labelled;
        // At least six booked cells carry a label.
        QVERIFY(labelled >= 6);
        shoot(&view, "StrGrid");
    }

    // "更换场地": the wristband change dialog in its venue mode.
    void venueChangeDialog() {
        test::TestDatabase fixture;
        FixedClock clock(kScreensNow);
        test::seedVenues();
        VenueOpeningInput in;
        in.ChangDiCode = "V1";
        in.begin = kScreensNow;
        in.end = kScreensNow.addSecs(3600);
        const QString bill = openVenueBill(in).vouCode;
        ScriptedMessages boxes;
        // The true argument selects the venue mode, which the window title confirms.
        TSY_GHSPDlg dlg(nullptr, true);
        dlg.vouCode = bill;
        dlg.OldShouPaiCode = "V1";
        dlg.show();
        QCoreApplication::processEvents();
        QCOMPARE(dlg.windowTitle(), QString("更换场地"));
        QCOMPARE(dlg.edtOldCode->text(), QString("V1"));
        // The new code is typed into the picker's inner line edit.
        dlg.edtNewCode->edit()->setText("V9");
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QString("场地号[V9]不存在,请查证!"));
        dlg.edtNewCode->edit()->setText("V3");
        dlg.btnOKClick();
        // The first box was the V9 refusal, so the confirmation question is the second; its answer
        // lets the change go ahead, as the accepted result shows.
        QCOMPARE(boxes.texts().value(1), QString("确定要将场地号[V1]更换为[V3]吗?"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The bill moves with the venue: V3 holds it and the bill names V3.
        QCOMPARE(test::venueField("V3", "vouCode"), bill);
        QCOMPARE(test::billField(bill, "ChangDiCode"), QString("V3"));
    }

    // The locker field checked by its Enter handler and again on OK.
    void lockerCheck() {
        test::TestDatabase fixture;
        FixedClock clock(kScreensNow);
        test::seedVenues();
        // Marks G001 as rented (ZY).
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'ZY' WHERE ChuWuGuiCode = 'G001'");
        ScriptedMessages boxes;
        TSY_CDKDDlg dlg;
        dlg.ChangDiCode = "V1";
        dlg.show();
        QCoreApplication::processEvents();
        dlg.edtCWG->setText("G001");
        dlg.edtCWGKeyDown();
        QCOMPARE(boxes.lastText(), QString("储物柜[G001]已租用,请查证!"));
        dlg.edtCWG->setText("G009");
        dlg.edtCWGKeyDown();
        QCOMPARE(boxes.lastText(), QString("储物柜[G009]不存在,请查证!"));
        // Counts the boxes so far, to prove that a free locker adds none.
        const int shown = boxes.texts().size();
        dlg.edtCWG->setText("G002");
        dlg.edtCWGKeyDown();
        QCOMPARE(boxes.texts().size(), shown);
        // 'ZY' is refused by Enter but passes the confirmation.
        dlg.edtCWG->setText("G001");
        dlg.btnOKClick();
        // OK added no box to the two already shown.
        QCOMPARE(boxes.texts().join('|'),
                 QString("储物柜[G001]已租用,请查证!|储物柜[G009]不存在,请查证!"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Confirming the opening changes G001's status to LZ.
        QCOMPARE(test::lockerStatus("G001"), QString("LZ"));
    }

    // A locker typed and left by Tab is looked up as a pick from the free lockers: a free one
    // is taken without a word; an unknown, stopped or rented one, or one in the wrong case, is
    // refused with its reason, kept, and the box keeps the focus.
    void lockerTypedAndLeftByTab() {
        test::TestDatabase fixture;
        FixedClock clock(kScreensNow);
        test::seedVenues();
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'ZY' WHERE ChuWuGuiCode = 'G001'");
        // G003 is stopped while its status stays free.
        db::execute("UPDATE Bas_ChuWuGui SET isStop = 'y' WHERE ChuWuGuiCode = 'G003'");
        ScriptedMessages boxes;
        TSY_CDKDDlg dlg;
        dlg.ChangDiCode = "V1";
        dlg.show();
        // Activates the window so that the focus and key events reach the locker field.
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const struct {
            const char* typed;
            const char* refusal; // empty: taken
        } cases[] = {{"ZZ9", "储物柜[ZZ9]不存在,请查证!"},
                     {"G003", "储物柜[G003]已停用,请查证!"},
                     {"G001", "储物柜[G001]已租用,请查证!"},
                     {"g002", "储物柜[g002]不存在,请查证!"},
                     {"G002", ""}};
        for (const auto& c : cases) {
            // Each case checks only its own boxes.
            boxes.clear();
            dlg.edtCWG->setFocus();
            // Selecting all makes the keys replace the previous case's text.
            dlg.edtCWG->selectAll();
            QTest::keyClicks(dlg.edtCWG, QString::fromLatin1(c.typed));
            QTest::keyClick(dlg.edtCWG, Qt::Key_Tab);
            if (!*c.refusal) {
                // On failure the message names the unexpected box.
                QVERIFY2(boxes.shown().empty(), qPrintable(boxes.lastText()));
                QCOMPARE(dlg.edtCWG->text(), QString::fromLatin1(c.typed));
                continue;
            }
            QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8(c.refusal)});
            QCOMPARE(dlg.edtCWG->text(), QString::fromLatin1(c.typed));
            // A refused locker keeps the focus in the field.
            QCOMPARE(QApplication::focusWidget(), dlg.edtCWG);
        }
    }
};

// Creates the application object and runs every test slot; the moc include below is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstVenueScreens)
#include "tst_venue_screens.moc"
