/*
 * Drives the trainer-booking dialog and the booking page end to end against a seeded test
 * database, with a fixed clock and scripted message boxes. Each slot sets up its database, clock,
 * trainers and bookings before it creates any widget, and it catches every refusal through the
 * message recorder. The dialog test goes through the trainer-number refusals, adding trainers, a
 * clash with an existing booking and a saved booking. The page test checks today's list, the time
 * board grid, cancelling, the trainer query, another date, and a booking made through the dialog
 * that the page opens.
 */
#include "BookingDay.h"
#include "TrainerBookingFixture.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "frontdesk/venues/VenueGridView.h"
#include "frontdesk/venues/VenueTimes.h"
#include "orderdesk/trainerbook/TSY_PrivateTeachOrder.h"
#include "orderdesk/trainerbook/TSY_PrivateTeachOrderDlg.h"
#include "stock/widgets/PickerEdit.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

using vadu::test::trainer_day::at;
using vadu::test::trainer_day::kDay;

using vadu::test::shownActions;

} // namespace

class TstTrainerBookScreens : public QObject {
    Q_OBJECT

private slots:
    void bookingDialog() {
        test::TestDatabase fixture;
        // The clock stands at 9:00 on the test day, and HR0001's 10:00 to 11:00 booking comes
        // later that same day.
        FixedClock clock(at(9, 0));
        test::seedTrainers();
        test::addCard({"M1", 100});
        test::addTrainerBooking("SD0", "HR0001", at(10, 0), at(11, 0), "0", "王五");
        // Created before the dialog so that every message box the dialog raises is recorded;
        // lastText() gives the latest message.
        ScriptedMessages msgs;
        TSY_PrivateTeachOrderDlg dlg;
        dlg.show();
        // Lets the show and any queued work run before the lists are inspected.
        QCoreApplication::processEvents();
        QCOMPARE(dlg.windowTitle(), QString("私教预约"));
        QCOMPARE(dlg.qryTrainers->rowCount(), 2); // HR0009 is no trainer
        QCOMPARE(dlg.qryTrainers->text("pnl"), QString("HR0001"));
        QVERIFY(dlg.bookedVenues().isEmpty());

        // OK is refused while no trainer has been added.
        dlg.btnOKClick();
        QCOMPARE(msgs.lastText(), QString("请先增加私教!"));
        // A blank number is refused like an empty one, so the typed text is taken trimmed.
        dlg.edtSPH->setText(" ");
        dlg.edtSPHKeyDown();
        QCOMPARE(msgs.lastText(), QString("请输入私教工号!"));
        dlg.edtSPH->setText("HR0009");
        dlg.edtSPHKeyDown();
        QCOMPARE(msgs.lastText(), QString("私教工号[HR0009]不存在,请查证!"));

        // HR0001 from the list (twice: listed once, its booking of today shown once), HR0002
        // by its number (no booking shown).
        dlg.btnAddClick();
        dlg.btnAddClick();
        dlg.edtSPH->setText("HR0002");
        dlg.edtSPHKeyDown();
        QCOMPARE(dlg.bookedVenues(), (QStringList{"HR0001", "HR0002"}));
        // Row 1 of the trainer grid is HR0002, and column 1 holds the trainer's name.
        QCOMPARE(dlg.grdVenues->item(1, 1)->text(), QString("李教练"));
        // Only HR0001 has a booking today, so the booked grid has one row: number, trainer name
        // and client.
        QCOMPARE(dlg.grdBooked->rowCount(), 1);
        QCOMPARE(dlg.grdBooked->item(0, 0)->text(), QString("HR0001"));
        QCOMPARE(dlg.grdBooked->item(0, 1)->text(), QString("王教练"));
        QCOMPARE(dlg.grdBooked->item(0, 2)->text(), QString("王五"));

        // Fills the member name from card M1, which was seeded above.
        dlg.LoadBookingMember("M1");
        QCOMPARE(dlg.edtMemberName->text(), QString("会员M1"));
        dlg.edtPhone->setText("13900000000");
        dlg.edtBeginTime->setText("2026-12-12 10:30");
        // The end time follows the begin time plus the hours typed: 10:30 plus 2 gives 12:30.
        dlg.edtXSS->setText("2");
        QCOMPARE(dlg.edtEndTime->text(), QString("2026-12-12 12:30"));
        dlg.mm1->setPlainText("力量训练");
        test::shoot(&dlg, "TSY_PrivateTeachOrderDlg");
        // F4 acts as OK. The 10:30 to 12:30 span overlaps HR0001's 10:00 to 11:00 booking, so the
        // save is refused and the table still holds only the seeded row.
        QTest::keyClick(&dlg, Qt::Key_F4);
        QCOMPARE(
            msgs.lastText(),
            QString("私教[王教练]在时段[2026-12-12 10:00]->[2026-12-12 11:00]内已被预订,请查证!"));
        QCOMPARE(test::trainerBookingRows(), 1);

        // Removing HR0001 in row 0 leaves only HR0002, whose time is free, so OK saves and accepts
        // the dialog.
        dlg.grdVenues->setCurrentCell(0, 0);
        dlg.btnDelClick();
        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The saved row carries the dialog's booked number, the member card, the card's type
        // fields and the memo text.
        const auto row = db::firstRow("SELECT * FROM SY_PrivateTeachOrder WHERE pnl = 'HR0002'");
        QVERIFY(row);
        QCOMPARE(row->value("vouCode").toString(), dlg.bookedNumber());
        QVERIFY(dlg.bookedNumber().startsWith("SD"));
        QCOMPARE(row->value("CardCode").toString(), QString("M1"));
        QCOMPARE(row->value("MemberType").toString(), QString("1"));
        QCOMPARE(row->value("CardTypeCode").toString(), QString("01"));
        QCOMPARE(row->value("Memo").toString(), QString("力量训练"));
        QCOMPARE(test::trainerBookingRows(), 2);
    }

    // The page: today's bookings listed, the board of today, cancelling, another date.
    void bookingPage() {
        test::TestDatabase fixture;
        // The clock is fixed at 14:20 on the test day; the ":" checked in the header below falls
        // in that column.
        FixedClock clock(at(14, 20));
        test::seedTrainers();
        // Six more trainers, HR0003 to HR0008, join the two seeded ones, which gives eight trainer
        // rows on the board.
        for (int i = 3; i <= 8; ++i)
            db::execute(
                "INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isTrainer) "
                "VALUES (:p, :n, '01', '01', 'y')",
                {{"p", QStringLiteral("HR000%1").arg(i)}, {"n", QStringLiteral("教练%1").arg(i)}});
        const char* clients[] = {"张三", "李四", "王五", "赵六", "孙七", "周八"};
        // Ten bookings, SD00 to SD09, are spread over the day. For i = 3 the start hour is 8 + 15
        // % 12 = 11 at minute 0, the trainer is HR0004, and the length is 3600 + 3·1800 s = 2.5
        // hours.
        for (int i = 0; i < 10; ++i) {
            const QDateTime b(kDay, QTime(8 + (i * 5) % 12, (i % 3) * 20));
            test::addTrainerBooking(QStringLiteral("SD%1").arg(i, 2, 10, QChar('0')),
                                    QStringLiteral("HR000%1").arg(i % 7 + 1), b,
                                    b.addSecs(3600 + (i % 4) * 1800), "0", clients[i % 6]);
        }
        // SD20 books HR0002 from 9:00 to 10:00 one day later, so it appears only when the list is
        // not limited to today and on the next day's board.
        test::addTrainerBooking("SD20", "HR0002", at(9, 0, 1), at(10, 0, 1));
        TPubDM dm;
        // A logged-in user is needed because a cancellation records it as QxUser.
        dm.openLogin(QStringLiteral("admin"));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSY_PrivateTeachOrder page;
        page.resize(1300, 720);
        page.show();
        QCoreApplication::processEvents();
        QCOMPARE(page.windowTitle(), QString("私教预订"));
        QCOMPARE(shownActions(page), QStringLiteral("10100100111"));
        QCOMPARE(page.actDelete->text(), QString("取消"));
        QCOMPARE(page.MainData->rowCount(), 10); // covering today
        // SD09 is the current row, and the cancellation below acts on it.
        QCOMPARE(page.MainData->text("vouCode"), QString("SD09"));
        // Two header rows, then one row for each trainer.
        QCOMPARE(page.StrGrid->rowCount(), 2 + 8);
        // Two label columns, then 144 slots: 24 hours of six columns each, so one column is ten
        // minutes.
        QCOMPARE(page.StrGrid->columnCount(), 144 + 2);
        // The top-left header cell spans both label columns.
        QCOMPARE(page.StrGrid->columnSpan(0, 0), 2);
        QVERIFY(page.StrGrid->columnWidth(0) >= 43);
        QCOMPARE(page.StrGrid->columnWidth(2), 12);
        // Column 2 + 14·6 + 2 is the third slot of 14:00, which is the 14:20 column of the fixed
        // clock; header row 1 shows ":" there.
        QCOMPARE(page.StrGrid->item(1, 2 + 14 * 6 + 2)->text(), QString(":"));
        // Counts booked cells that carry text; at least six of the ten bookings must show a label.
        int labelled = 0;
        for (int r = 2; r < page.StrGrid->rowCount(); ++r)
            for (int c = 2; c < page.StrGrid->columnCount(); ++c)
                if (page.StrGrid->item(r, c)->background().color() == frontdesk::kBookingColour &&
                    !page.StrGrid->item(r, c)->text().isEmpty())
                    ++labelled;
        QVERIFY(labelled >= 6);
        // Scrolls to the 8:00 column so that the screenshot shows the morning bookings.
        page.StrGrid->scrollToItem(page.StrGrid->item(2, 2 + 8 * 6));
        test::shoot(&page, "TSY_PrivateTeachOrder");

        // Cancel the current row: the question names the trainer; No leaves it.
        const QString trainer = page.MainData->text("Pname");
        // The first trigger is answered No. The question names the current row's trainer, and
        // nothing is cancelled.
        msgs.answer(false);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QString("是否取消私教[%1]此次的预订？").arg(trainer));
        QCOMPARE(test::trainerBookingRows("Status = '2'"), 0);
        // The No answer is used up after one question, so this trigger cancels SD09: its status
        // becomes '2', the row stays current, and the cancelling user is recorded.
        page.actDelete->trigger();
        QCOMPARE(test::trainerBookingRows("Status = '2' AND vouCode = 'SD09'"), 1);
        QCOMPARE(page.MainData->text("vouCode"), QString("SD09"));
        QCOMPARE(page.MainData->text("QxUser"), QString("admin"));
        // Cancelling a booking that is already cancelled is refused, with a message that names its
        // number.
        msgs.clear();
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QString("预订单号[SD09]已取消!"));

        // The query: a trainer.
        page.edtPnl->edit()->setText("HR0002");
        // HR0002 has two of today's ten bookings (i = 1 and i = 8). With edtYDQJ unticked, SD20 on
        // the next day is listed as well.
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 2);
        page.edtYDQJ->setTicked(false);
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 3);

        // Another date: the board shows that day's bookings.
        page.edtFindDate->setDate(kDay.addDays(1));
        int filled = 0;
        for (int c = 2; c < page.StrGrid->columnCount(); ++c)
            if (page.StrGrid->item(3, c)->background().color() == frontdesk::kBookingColour)
                ++filled;
        QCOMPARE(page.StrGrid->columnSpan(3, 2 + 9 * 6), 6);
        QVERIFY(filled >= 1);

        // 新增: the dialog books HR0002; on OK the list is read again (the board stays).
        bool booked = false;
        // The dialog runs modally inside trigger(), so the script is queued to run once the
        // dialog's event loop is open. With no dialog active it returns and booked stays false,
        // and a refused OK is followed by reject so that the modal loop still ends.
        QTimer::singleShot(0, &page, [&] {
            auto* dlg = qobject_cast<TSY_PrivateTeachOrderDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            dlg->edtSPH->setText("HR0002");
            dlg->edtSPHKeyDown();
            dlg->edtMemberName->setText("新客");
            dlg->edtBeginTime->setText("2026-12-12 15:00");
            dlg->edtEndTime->setText("2026-12-12 16:00");
            dlg->btnOKClick();
            booked = dlg->result() == QDialog::Accepted;
            if (!booked)
                dlg->reject();
        });
        // Returns only after the dialog has closed.
        page.actInset->trigger();
        QVERIFY(booked);
        // The list is read again and now holds a fourth row, with the new booking current.
        QCOMPARE(page.MainData->rowCount(), 4);
        QCOMPARE(page.MainData->text("OrderClient"), QString("新客"));
        QCOMPARE(page.MainData->text("Pname"), QString("李教练"));
    }
};

QTEST_MAIN(TstTrainerBookScreens)
#include "tst_trainerbook_screens.moc"
