/*
 * Tests the venue booking page TSY_ChangDiOrder: the booking list read by its query panel, the
 * time grid of venues built for one date and narrowed by the type tree, cancelling a booking, and
 * opening the booking dialog. init gives each test a new session with the clock at 09:25 on kDay
 * and seeds ten same-day bookings plus edge cases. Each test then builds its own page, so the
 * page's first read sees that seed.
 */
#include "../boards/BillDialogStandIns.h"
#include "VenueFixtures.h"
#include "VenueSession.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "frontdesk/venues/BookingList.h"
#include "frontdesk/venues/TSY_ChangDiOrder.h"
#include "frontdesk/venues/VenueGridView.h"
#include "stock/widgets/PickerEdit.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include "framework/routines/TypedDate.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

const QDate kDay(2026, 12, 12);

using test::shoot;

// Gives a time on the day dayOffset days away from kDay; for example, dayAt(-1, 22) is 22:00 the
// day before.
QDateTime dayAt(int dayOffset, int hour, int minute = 0) {
    return QDateTime(kDay.addDays(dayOffset), QTime(hour, minute));
}

// Eight badminton courts and two tennis courts; a day of bookings on them, one of yesterday,
// one of tomorrow, one over midnight into today, one cancelled and one of a member.
void seedBookings() {
    test::seedVenues(8);
    test::addTennisCourts();
    const char* clients[] = {"张三", "李四", "王五", "赵六", "孙七", "周八", "吴九", "郑十"};
    for (int i = 0; i < 10; ++i) {
        // Starts at 8 + i % 9 hours and (i % 3) * 20 minutes, lasting 1, 1.5 or 2 hours; i = 0
        // gives V1 08:00–09:00, i = 1 gives V2 09:20–10:50, and i = 9 gives V10 08:00–09:00.
        const QDateTime b = dayAt(0, 8 + i % 9, (i % 3) * 20);
        // Numbers are zero-padded (CD00..CD09), and the clients cycle through eight names, so CD08
        // and CD09 reuse the first two.
        test::addBooking(QStringLiteral("CD%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("V%1").arg(i + 1), b, b.addSecs(3600 + (i % 3) * 1800), "0",
                         QString::fromUtf8(clients[i % 8]));
    }
    // CD90 lies wholly yesterday, CD91 wholly tomorrow, and CD92 runs from 22:00 yesterday to
    // 01:00 today.
    test::addBooking("CD90", "V1", dayAt(-1, 10), dayAt(-1, 11), "0", "昨日客");
    test::addBooking("CD91", "V2", dayAt(1, 10), dayAt(1, 11), "0", "明日客");
    test::addBooking("CD92", "V3", dayAt(-1, 22), dayAt(0, 1), "0", "夜场客");
    // Every booking's vouDate is set to kDay; since opening still leaves out CD90 and CD91, the
    // page's default filter must go by begin and end times.
    db::execute("UPDATE SY_ChangDiOrder SET vouDate = :d", {{"d", db::toDbDate(kDay)}});
    test::addCard("M1", 100);
    // CD04 becomes the member's booking, registered by user u1.
    db::execute("UPDATE SY_ChangDiOrder SET CardCode = 'M1', MemberType = '1', "
                "CardTypeCode = '01', CreateUser = 'u1' WHERE vouCode = 'CD04'");
    // CD05 is cancelled by admin at 07:00 today, with Status '2'.
    db::execute("UPDATE SY_ChangDiOrder SET Status = '2', QxUser = 'admin', QxDate = :q "
                "WHERE vouCode = 'CD05'",
                {{"q", db::toDbDateTime(dayAt(0, 7))}});
}

// Lists the vouCode of each row in the data set's order, so comparisons also check the sort.
QStringList listed(framework::DataSet* ds) {
    QStringList out;
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->valueAt(r, ds->fieldIndex("vouCode")).toString();
    return out;
}

} // namespace

class TstVenueBookingPage : public QObject {
    Q_OBJECT

    std::unique_ptr<test::VenueSession> session_;
    ScriptedMessages* boxes_ = nullptr;

private slots:
    void init() {
        session_ = std::make_unique<test::VenueSession>(QDateTime(kDay, QTime(9, 25)));
        QVERIFY(session_->loggedIn);
        boxes_ = &session_->boxes;
        seedBookings();
    }
    void cleanup() {
        boxes_ = nullptr;
        session_.reset();
    }

    // The page opens on the bookings covering today and today's grid of every venue type.
    void opening() {
        TSY_ChangDiOrder page;
        page.resize(1280, 800);
        page.show();
        QCoreApplication::processEvents();
        QCOMPARE(page.windowTitle(), QStringLiteral("场地预订"));
        QCOMPARE(page.MainData->reportName(), QStringLiteral("场地预订"));
        QCOMPARE(page.actDelete->text(), QStringLiteral("取消"));
        QVERIFY(!page.actEdit->isVisible());
        QVERIFY(!page.actSave->isVisible());
        QVERIFY(page.edtYDQJ->isTicked());
        QVERIFY(!page.edtStartDate->isTicked());
        QCOMPARE(page.edtFindDate->date(), kDay);
        QStringList today = listed(page.MainData);
        QVERIFY(!today.contains("CD90"));
        QVERIFY(!today.contains("CD91"));
        QVERIFY(today.contains("CD92"));
        // Eleven rows: CD00..CD09 plus CD92, which overlaps today.
        QCOMPARE(today.size(), 11);
        QCOMPARE(today.first(), QString("CD92")); // newest number first
        QCOMPARE(page.MainData->fieldNames().value(0), QString("vouCode"));
        QCOMPARE(page.MainData->fieldNames().value(2), QString("ChangDiName"));
        QCOMPARE(page.MainData->field(QStringLiteral("OrderClient")).displayLabel(),
                 QStringLiteral("预订客人"));
        QVERIFY(!page.MainData->field(QStringLiteral("ChangDiCode")).isVisible());

        // Tree: 全部 over the active types.
        QCOMPARE(page.tv->topLevelItemCount(), 1);
        QCOMPARE(page.tv->topLevelItem(0)->text(0), QStringLiteral("全部"));
        QCOMPARE(page.tv->topLevelItem(0)->childCount(), 2);
        QCOMPARE(page.gridType(), QString("ALL"));
        // Grid: no settings, the whole day; ten venues.
        QCOMPARE(page.StrGrid->columnCount(), 147);
        QCOMPARE(page.StrGrid->rowCount(), 12);
        QCOMPARE(page.StrGrid->item(1, 3 + 56)->text(), QString(":"));
        // CD00 on V1 from 08:00 to 09:00.
        QCOMPARE(page.StrGrid->item(2, 3 + 48)->background().color(), kBookingColour);
        QCOMPARE(page.StrGrid->item(2, 3 + 48)->text(), QStringLiteral("张三"));
        QCOMPARE(page.StrGrid->columnSpan(2, 3 + 48), 6);
        QVERIFY(page.StrGrid->grid().at(2, 3 + 48).code.endsWith(",RE"));
        // Scrolled to the morning: the venue columns and the header rows stay in place.
        page.StrGrid->horizontalScrollBar()->setValue(42 * 12);
        QCoreApplication::processEvents();
        // The fixed column view is as wide as its three columns, 80 + 65 + 40 = 185, and hides the
        // first slot column.
        QCOMPARE(page.StrGrid->fixedColumns()->geometry().width(), 80 + 65 + 40);
        QVERIFY(page.StrGrid->fixedColumns()->isColumnHidden(3));
        QVERIFY(!page.StrGrid->fixedColumns()->isColumnHidden(0));
        QCOMPARE(page.StrGrid->fixedRows()->horizontalScrollBar()->value(), 42 * 12);
        // The fixed rows follow the grid's horizontal scroll and are 44 high, the height of the
        // two header rows.
        QCOMPARE(page.StrGrid->fixedRows()->geometry().height(), 44);
        shoot(&page, "TSY_ChangDiOrder");

        // The tree narrows the grid to a type; the date rebuilds it for another day.
        page.tv->setCurrentItem(page.tv->topLevelItem(0)->child(1));
        QCOMPARE(page.gridType(), QString("B"));
        // Type B shows its two courts under the two header rows, so four rows; type A gives 2 + 8
        // = 10.
        QCOMPARE(page.StrGrid->rowCount(), 4);
        QCOMPARE(page.StrGrid->item(2, 0)->text(), QStringLiteral("网球1号"));
        page.tv->setCurrentItem(page.tv->topLevelItem(0)->child(0));
        QCOMPARE(page.StrGrid->rowCount(), 10);
        // Changing the date rebuilds the grid for the type still selected in the tree.
        page.edtFindDate->setDate(kDay.addDays(1));
        QCOMPARE(page.gridType(), QString("A"));
        // Tomorrow only CD91 on V2 from 10:00.
        QCOMPARE(page.StrGrid->item(3, 3 + 60)->background().color(), kBookingColour);
        QVERIFY(page.StrGrid->item(2, 3 + 48)->background().color() != kBookingColour);
        // The query does not touch the grid.
        page.actOKExecute();
        QCOMPARE(page.StrGrid->rowCount(), 10);
    }

    // The grid's date is a criterion of the page's query: refused, it is told again on a
    // click in the tree, and on 确定, and neither the grid nor the list is read without it.
    void refusedGridDateStandsOnATreeClick() {
        TSY_ChangDiOrder page;
        page.resize(1280, 800);
        page.show();
        QCoreApplication::processEvents();
        QCOMPARE(page.gridType(), QString("ALL"));
        const int venues = page.StrGrid->rowCount();
        const QStringList bookings = listed(page.MainData);
        page.edtFindDate->setFocus();
        page.edtFindDate->selectAll();
        // Types a date that does not exist; the tree click reports the refusal once and leaves the
        // grid's type and rows as they were.
        QTest::keyClicks(page.edtFindDate, "20260230");
        const QString refusal = framework::refusedDateText(QStringLiteral("20260230"));
        boxes_->clear();
        page.tv->setCurrentItem(page.tv->topLevelItem(0)->child(1));
        QCOMPARE(boxes_->texts(), QStringList{refusal});
        QCOMPARE(page.gridType(), QString("ALL"));
        QCOMPARE(page.StrGrid->rowCount(), venues);
        boxes_->clear();
        // Once the start date is ticked, the query relies on the refused date too, repeats the
        // refusal and leaves the list unchanged.
        page.edtStartDate->setTicked(true);
        page.actOKExecute();
        QCOMPARE(boxes_->texts(), QStringList{refusal});
        QCOMPARE(listed(page.MainData), bookings);
    }

    // The query panel's filters, each on its own.
    void filters_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("member name") << "name" << QStringList{"CD04"};
        QTest::newRow("card") << "card" << QStringList{"CD04"};
        QTest::newRow("stored-value kind") << "kind" << QStringList{"CD04"};
        QTest::newRow("registering user") << "user" << QStringList{"CD04"};
        QTest::newRow("cancelled today") << "cancelled" << QStringList{"CD05"};
        // Type B holds V9 and V10, whose bookings are CD08 and CD09, listed newest number first.
        QTest::newRow("venue type") << "type" << QStringList{"CD09", "CD08"};
        QTest::newRow("venue") << "venue" << QStringList{"CD92", "CD02"};
        // The bookings covering yesterday are CD90 and CD92, which runs over midnight.
        QTest::newRow("covering yesterday") << "yesterday" << QStringList{"CD92", "CD90"};
    }
    void filters() {
        QFETCH(QString, what);
        QFETCH(QStringList, expected);
        TSY_ChangDiOrder page;
        page.show();
        QCoreApplication::processEvents();
        if (what == "name")
            page.edtKeRenName->setText(QStringLiteral("会员"));
        else if (what == "card")
            page.edtMemberCode->setText(" M1 ");
        else if (what == "kind")
            page.grpMemType->button(1)->setChecked(true);
        else if (what == "user")
            page.edtDJYH->edit()->setText("u1");
        else if (what == "cancelled") {
            // Ticking both cancel-date bounds picks CD05, which was cancelled at 07:00 today.
            page.edtDzBegDate->setTicked(true);
            page.edtDzEndDate->setTicked(true);
        } else if (what == "type")
            page.edtChangDiLX->edit()->setText("B");
        else if (what == "venue")
            page.edtChangDi->edit()->setText("V3");
        else if (what == "yesterday")
            page.edtYDQJ->setDate(kDay.addDays(-1));
        page.actOKExecute();
        QCOMPARE(listed(page.MainData), expected);
    }

    // "取消": a cancelled row only says so; otherwise after the question the row is cancelled
    // by this user, and stays current.
    void cancel() {
        TSY_ChangDiOrder page;
        page.show();
        QCoreApplication::processEvents();
        QVERIFY(test::moveTo(page.MainData, "vouCode", "CD05"));
        page.actDeleteExecute();
        QCOMPARE(boxes_->texts(), QStringList{QStringLiteral("预订单号[CD05]已取消!")});
        QVERIFY(test::moveTo(page.MainData, "vouCode", "CD03"));
        // The first question is answered no, so the status stays '0'; the next call asks again
        // under the default answer and cancels.
        boxes_->answer(false);
        page.actDeleteExecute();
        QCOMPARE(boxes_->lastText(), QStringLiteral("是否取消场地[4号场]此次的预订？"));
        QCOMPARE(db::scalar("SELECT Status FROM SY_ChangDiOrder WHERE vouCode = 'CD03'").toString(),
                 QString("0"));
        page.actDeleteExecute();
        const auto row = db::firstRow("SELECT * FROM SY_ChangDiOrder WHERE vouCode = 'CD03'");
        QCOMPARE(row->value("Status").toString(), QString("2"));
        QCOMPARE(row->value("QxUser").toString(), QString("admin"));
        // QxDate is the session's fixed clock time of 09:25.
        QCOMPARE(db::readDateTime(row->value("QxDate")), QDateTime(kDay, QTime(9, 25)));
        QCOMPARE(page.MainData->text("vouCode"), QString("CD03"));
        QCOMPARE(page.MainData->text("QxUser"), QString("admin"));
        page.actDeleteExecute();
        QCOMPARE(boxes_->lastText(), QStringLiteral("预订单号[CD03]已取消!"));
        // A taken-up booking may be cancelled too.
        db::execute("UPDATE SY_ChangDiOrder SET Status = '1' WHERE vouCode = 'CD02'");
        QVERIFY(test::moveTo(page.MainData, "vouCode", "CD02"));
        page.actDeleteExecute();
        QCOMPARE(db::scalar("SELECT Status FROM SY_ChangDiOrder WHERE vouCode = 'CD02'").toString(),
                 QString("2"));
    }

    // 新增 opens the booking dialog without a venue; a dialog closed unconfirmed changes
    // nothing.
    void add() {
        TSY_ChangDiOrder page;
        page.show();
        QCoreApplication::processEvents();
        const QStringList before = listed(page.MainData);
        test::ModalCloser closer;
        // Closing the booking dialog unconfirmed leaves the list exactly as it was.
        page.actInsetExecute();
        QCOMPARE(closer.closed(), QString("vadu::frontdesk::TSY_ChangDiOrderDlg"));
        QCOMPARE(listed(page.MainData), before);
    }
};

QTEST_MAIN(TstVenueBookingPage)
#include "tst_venue_booking_page.moc"
