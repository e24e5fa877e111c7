// Renders the administration tools' screens with sample rows, checks the rows and texts each
// one shows, and (with VADU_SCREENSHOTS naming a folder) saves them there as pictures.
#include "admin/backup/TSys_Init.h"
#include "admin/notices/TSys_HotelHintDlg.h"
#include "admin/notices/TSys_TongYongfrm.h"
#include "admin/oplog/TSys_RiZChaXfrm.h"
#include "admin/reminders/TSys_TiXingItemfrm.h"
#include "admin/reminders/TSys_TiXingSetfrm.h"
#include "admin/tools/TSys_HaoMaChaXfrm.h"
#include "admin/tools/TSys_WorldTimefrm.h"
#include "admin/tools/TSys_wnlfrm.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Resizes before showing so the first layout already uses the final size, then lets pending layout
// and paint events run so the picture shows the settled widget; 1000×640 unless a size is given.
void grab(QWidget& w, const QString& name, QSize size = {1000, 640}) {
    w.resize(size);
    w.show();
    QCoreApplication::processEvents();
    test::shoot(w, name);
}

// The captions of the columns a grid shows.
QStringList shownCaptions(const QTableView* grid) {
    QStringList out;
    // Goes by the model's column order, not the order the header may show them in, and skips
    // hidden columns, so the list holds only what a user sees.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class TstAdminToolsLook : public QObject {
    Q_OBJECT

private slots:
    // All the screens share one fixture database and one clock, so every row seeded here is
    // visible to each form below.
    void screens() {
        test::TestDatabase fixture;
        // Every seeded row is dated 2024-05-03, the same day as this clock, so the checks on
        // today's log, the calendar's selected day and today's reminders all rely on it.
        FixedClock clock(QDateTime(QDate(2024, 5, 3), QTime(12, 30)));
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Two log rows for the same day; the log form is expected to list both (rowCount 2).
        db::execute(
            QStringLiteral("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo, DoDate) VALUES "
                           "('admin', '会员资料', '3', '新增会员 M001', '2024-05-03 08:01:00'), "
                           "('admin', '登录', '1', '', '2024-05-03 08:00:00')"));
        // Notice 1 becomes the first tab, so tab 0 reads "会员须知" and notice 2's memo holds "请勿吸烟".
        db::execute(QStringLiteral(
            "INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) VALUES "
            "(1, '会员须知', '1. 入场请刷卡\n2. 请爱护器材'), (2, '注意事项', '请勿吸烟')"));
        db::execute(QStringLiteral("INSERT INTO HY_RemindItem (Item_No, Item_Name, isStop) VALUES "
                                   "('1', '续卡提醒', 'n')"));
        // The one member the schedules form's member tab is expected to list, as 张三.
        test::seedMember({.CardCode = "M001", .MemberName = "张三"});
        db::execute(QStringLiteral(
            "INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, isStop) VALUES "
            "('1', '2024-05-03 09:00', '每天', 'n')"));
        // Both log rows have no card, one handled ('y', 09:00) and one not ('n', 10:00); with the
        // latest first the current row is the 10:00 one, so isChuLi reads "n".
        db::execute(QStringLiteral(
            "INSERT INTO HY_RemindLog (TypeID, Item_No, CardCode, CreateDateTime, TxDateTime, "
            "RepeatType, isChuLi) VALUES "
            "('1', '1', NULL, '2024-05-03 09:00', '2024-05-03 09:00', '每天', 'y'), "
            "('1', '1', NULL, '2024-05-03 10:00', '2024-05-03 10:00', '每天', 'n')"));
        // Empties the lookup tables from those that refer to others to those referred to, so the
        // lookup finds only the rows seeded next.
        for (const char* table : {"sys_MobilePhone", "sys_QuYu", "sys_ChengShi", "sys_ShengFen"})
            db::execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db::execute(
            QStringLiteral("INSERT INTO sys_ShengFen (SF_Code, SF_Name) VALUES ('11', '北京市')"));
        db::execute(QStringLiteral("INSERT INTO sys_ChengShi (CS_Code, CS_Name, CS_QuHao, SF_Code) "
                                   "VALUES ('1101', '北京', '010', '11')"));
        // 1390100 leads to city 1101 and its area code 010, so the lookup text must bracket the
        // number, 010 and the remark.
        db::execute(QStringLiteral("INSERT INTO sys_MobilePhone (SJ_Code, CS_Code, Remark) VALUES "
                                   "('1390100', '1101', '移动全球通')"));

        TSys_Init init;
        grab(init, QStringLiteral("TSys_Init"));
        // Only meaningful because grab has already shown the form.
        QVERIFY(init.btnBackUp->isVisible());
        // The operation log of today, newest first.
        TSys_RiZChaXfrm log;
        grab(log, QStringLiteral("TSys_RiZChaXfrm"));
        QCOMPARE(log.MainData->rowCount(), 2);
        QCOMPARE(log.BeginDate->date(), QDate(2024, 5, 3));
        // Running the query brings up the query panel, which the second picture captures.
        log.actQueryExecute();
        QVERIFY(log.pnlGongYChaX->isVisible());
        grab(log, QStringLiteral("TSys_RiZChaXfrm_query"));
        // One tab per notice, holding its text.
        TSys_TongYongfrm notices;
        grab(notices, QStringLiteral("TSys_TongYongfrm"));
        QCOMPARE(notices.pageControl->count(), 2);
        QCOMPARE(notices.pageControl->tabText(0), QStringLiteral("会员须知"));
        QCOMPARE(notices.memoOf(2)->toPlainText(), QStringLiteral("请勿吸烟"));
        TSys_HotelHintDlg setup;
        // The dialog works on the notices form's own data set, so its grid holds the same two
        // rows.
        setup.EditQuery = notices.MainData;
        grab(setup, QStringLiteral("TSys_HotelHintDlg"), {460, 360});
        // The notices' numbers and names, nothing else.
        QCOMPARE(shownCaptions(setup.grid), (QStringList{"序号", "通用信息名称"}));
        QCOMPARE(setup.grid->model()->rowCount(), 2);
        // Closed so it does not stay on screen under the later pictures.
        setup.close();
        TSys_wnlfrm calendar;
        grab(calendar, QStringLiteral("TSys_wnlfrm"), {520, 420});
        QCOMPARE(calendar.calendar->selectedDate(), QDate(2024, 5, 3));
        TSys_WorldTimefrm world;
        grab(world, QStringLiteral("TSys_WorldTimefrm"), {480, 560});
        // Nothing is seeded for this form, so only a non-empty grid is checked.
        QVERIFY(world.grid->rowCount() > 0);
        // Seven digits typed: the number's city, area code and card type.
        TSys_HaoMaChaXfrm lookup;
        lookup.show();
        lookup.edtMobile->setText(QStringLiteral("1390100"));
        grab(lookup, QStringLiteral("TSys_HaoMaChaXfrm"), {560, 420});
        QVERIFY(lookup.memMobile->toPlainText().contains(QStringLiteral("【1390100】")));
        QVERIFY(lookup.memMobile->toPlainText().contains(QStringLiteral("【010】")));
        QVERIFY(lookup.memMobile->toPlainText().contains(QStringLiteral("【移动全球通】")));
        TSys_TiXingSetfrm schedules;
        grab(schedules, QStringLiteral("TSys_TiXingSetfrm"));
        QCOMPARE(schedules.qryItem->rowCount(), 1);
        // Index 1 is the member tab; the second picture shows it.
        schedules.tabs()->setCurrentIndex(1);
        grab(schedules, QStringLiteral("TSys_TiXingSetfrm_member"));
        // The member tab lists the members beside their own schedules.
        QCOMPARE(schedules.memberGrid->model()->rowCount(), 1);
        // Reads the member data set's current row.
        QCOMPARE(schedules.qryMember->text(QStringLiteral("MemberName")), QStringLiteral("张三"));
        // Today's reminders for everyone, the latest first, handled or not.
        TSys_TiXingItemfrm reminders;
        grab(reminders, QStringLiteral("TSys_TiXingItemfrm"));
        QCOMPARE(reminders.MainData->rowCount(), 2);
        QCOMPARE(reminders.MainData->text(QStringLiteral("isChuLi")), QStringLiteral("n"));
    }
};

// Creates the application and runs each private slot in turn.
QTEST_MAIN(TstAdminToolsLook)
#include "tst_admin_tools_look.moc"
