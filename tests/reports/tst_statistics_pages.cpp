// The analysis pages and the early-warning dialog with data: their run, drill-down and
// member detail, the pie chart, and (with VADU_SCREENSHOTS naming a folder) their pictures.
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/export/ExportTable.h"
#include "framework/pages/GridFooter.h"
#include "members/pages/MemberQueryPanel.h"
#include "reports/StatisticsScreens.h"
#include "reports/StatsFixture.h"
#include "reports/chart/PieChart.h"
#include "reports/pages/AnalysisBody.h"
#include "reports/pages/DimensionChoice.h"
#include "reports/pages/TRpt_CardTypeFLFXfrm.h"
#include "reports/pages/TRpt_HRTongJiFenXifrm.h"
#include "reports/pages/TRpt_HYTongJiFenXifrm.h"
#include "reports/warnings/TSys_EarlyWarningDlg.h"
#include "shell/ScreenCatalogue.h"
#include "staff/StaffFixture.h"
#include "staff/departments/DepartmentTree.h"
#include "staff/personnel/StaffQueryPanel.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QtTest>

using namespace vadu;
using namespace vadu::reports;

namespace {

// Fixed "today" for every test: init() pins the clock to it and the seed data dates birthdays,
// card ends and last spendings from it, so counts such as the single December birthday stay the
// same on any run.
const QDate kPagesToday(2026, 12, 12);

// The fixed size gives every picture the same dimensions, and processEvents lets the resize's
// layout and paint events run before the page is shot.
void save(QWidget& page, const QString& name) {
    page.resize(1280, 760);
    QApplication::processEvents();
    test::shoot(page, name);
}

// A fresh database with "admin" logged in, every right granted and the boxes scripted.
struct LoggedIn {
    // Members are built in declaration order, so the database, the rights and the scripted boxes
    // all exist before openLogin runs in the initialiser of loggedIn; moving that field up would
    // log in before they are set up.
    TPubDM dm;
    test::TestDatabase fixture;
    test::FixedRights rights;
    ScriptedMessages msgs;
    bool loggedIn = dm.openLogin("admin");
};

// Twelve members HY0001 to HY0012 (arg pads i+1 to four digits). Card type is "02" when i%3 is 0
// (i = 0, 3, 6, 9), else "03" when i%5 is 0 (i = 5, 10), else "01" (six members). The balance is
// 100*(i+1), so 01 holds 3900, 02 holds 2200 and 03 holds 1700, 7800 in all. MemberType is "2" for
// i = 0, 4 and 8 and "1" for the other nine.
void seedPageMembers() {
    test::seedCardTypes();
    const char* names[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆",
                           "赵磊", "黄丽", "周杰", "吴敏", "郑强", "孙悦"};
    for (int i = 0; i < 12; ++i) {
        const QString card = QStringLiteral("HY%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        test::addMember(card,
                        {{"MemberName", QString::fromUtf8(names[i])},
                         {"CardTypeCode", i % 3 == 0 ? "02" : (i % 5 == 0 ? "03" : "01")},
                         {"MemberType", i % 4 == 0 ? "2" : "1"},
                         {"CardStatus", "1"},
                         {"Sex", i % 2 ? "2" : "1"},
                         {"CardYuE", 100.0 * (i + 1)},
                         {"CardJiFen", 10.0 * i},
                         {"Mobile", QStringLiteral("1391234%1").arg(1000 + i)},
                         {"Birthday", db::toDbDate(QDate(1980 + i, (i % 12) + 1, 12))},
                         {"CardEndDate", db::toDbDate(kPagesToday.addDays(i * 5 - 10))},
                         {"LastXFDateTime",
                          db::toDbDateTime(QDateTime(kPagesToday.addDays(-i * 4), QTime(18, 0)))},
                         {"CreateDateTime", db::toDbDateTime(QDateTime(kPagesToday, QTime(9, i)))},
                         {"CreateUser", "admin"}});
    }
}

// Eight staff HR0001 to HR0008. i = 6 and 7 have left, and i = 5 is blacklisted, which leaves i =
// 0 to 4 (five) employed and not blacklisted. In 0102 those are HR0002 and HR0004; HR0003 sits in
// 010201.
void seedStaff() {
    test::seedStaffSetting();
    db::execute("INSERT INTO HR_dimissType (diCode, diName) VALUES ('02', '辞退')");
    const char* names[] = {"张一", "王二", "李三", "赵四", "钱五", "孙六", "周七", "吴八"};
    const char* secs[] = {"0101", "0102", "010201", "0102", "0101", "0102", "0101", "0102"};
    for (int i = 0; i < 8; ++i) {
        test::StaffRow row{QStringLiteral("HR%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                           QString::fromUtf8(names[i]), QString::fromLatin1(secs[i])};
        if (i >= 6)
            row.dismissed = QDate(2026, 6, i);
        if (i == 5)
            row.blacklist = QStringLiteral("y");
        test::addStaff(row);
    }
    // Each leaver gets a different reason, so the resignation page has two reason rows with one
    // leaver each.
    db::execute("UPDATE HR_Personnel SET diCode = '01' WHERE pnl = 'HR0007'");
    db::execute("UPDATE HR_Personnel SET diCode = '02' WHERE pnl = 'HR0008'");
    // There is no WHERE clause, so every staff row gets the same sex and birthday.
    db::execute("UPDATE HR_Personnel SET Sex = '1', Birthday = :b",
                {{"b", db::toDbDate(QDate(1990, 5, 1))}});
}

// Selects a department in the page's tree as the operator does.
void selectDepartment(staff::TBase_HRWorkFrm& page, const QString& code) {
    // Items are matched by text ending in the bracketed code, searched through every level of the
    // tree. Making the first match current is what triggers the page's department filter.
    const auto items = page.tv->findItems(QStringLiteral("(%1)").arg(code),
                                          Qt::MatchEndsWith | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    page.tv->setCurrentItem(items.first());
}

// Registers a member detail stand-in that records the card number it is given and closes.
void recordMemberDetail(QStringList& opened) {
    // The factory captures `opened` by reference, so the list must outlive the registration. The
    // tests that call this re-register the name with an empty factory before their list goes out
    // of scope.
    shell::ScreenCatalogue::instance().registerDialog(
        QStringLiteral("THY_MemDetailDlg"), [&opened](QWidget* owner) {
            auto* dlg = new QDialog(owner);
            // The zero-delay shot fires only once the event loop runs after the caller has the
            // dialog, so the CardCode property is read after the caller has set it. Rejecting then
            // closes the dialog without user input.
            QTimer::singleShot(0, dlg, [dlg, &opened] {
                opened << dlg->property("CardCode").toString();
                dlg->reject();
            });
            return dlg;
        });
}

// Adds the field's integer value over every row; on an empty set it returns 0.
int sum(framework::DataSet* ds, const QString& field) {
    int n = 0;
    for (int r = 0; r < ds->rowCount(); ++r)
        n += ds->valueAt(r, ds->fieldIndex(field)).toInt();
    return n;
}

} // namespace

// Each test builds its own LoggedIn, so every test starts from a fresh database.
class TstStatisticsPages : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and cleanup after it, so the fixed time never
    // leaks into another test.
    void init() { Clock::setFixed(QDateTime(kPagesToday, QTime(9, 30))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // The zero-valued slice is dropped, leaving three slices in order 储值卡, 计次卡, 时段卡. Index 1 (计次卡,
    // value 6) is the largest, so it is the one pulled out.
    void pieChartPullsOutTheBiggestSlice() {
        PieChart chart;
        chart.setTitle(QStringLiteral("会员统计分析"));
        chart.setSlices({{QStringLiteral("储值卡"), 3},
                         {QStringLiteral("计次卡"), 6},
                         {QStringLiteral("无"), 0},
                         {QStringLiteral("时段卡"), 1}});
        QCOMPARE(chart.sliceCount(), 3);
        QCOMPARE(chart.pulledOutSlice(), 1);
        const QSize size(442, 300);
        const QImage image = chart.render(size);
        // Each slice is painted in its colour at its middle point, the pulled-out one moved
        // out along its middle by 30 per cent of the radius.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QColor(image.pixel(chart.sliceMiddle(size, i).toPoint())),
                     chart.sliceColor(i));
        const QRectF pie = chart.pieRect(size);
        const QPointF moved = chart.sliceMiddle(size, 1) - pie.center();
        // An unmoved middle point lies half a radius (width/4) from the centre. The pulled-out one
        // adds 30 per cent of the radius (width/2), and checking against 0.29 leaves room for
        // rounding.
        QVERIFY(std::hypot(moved.x(), moved.y()) > pie.width() / 4 + pie.width() / 2 * 0.29);
        // No slices: the title only.
        chart.clear();
        QCOMPARE(chart.sliceCount(), 0);
        QCOMPARE(chart.pulledOutSlice(), -1);
    }

    void memberPage() {
        LoggedIn club;
        QVERIFY(club.loggedIn);
        seedPageMembers();
        // The member detail comes through the catalogue; record what it is asked for.
        QStringList opened;
        recordMemberDetail(opened);

        TRpt_HYTongJiFenXifrm page;
        page.show();
        // The page is expected to come up without actInset visible.
        QVERIFY(!page.actInset->isVisible());
        // Member type: 储值卡 9, 计次卡 3.
        QCOMPARE(page.qryTJFX->rowCount(), 2);
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 12);
        QCOMPARE(page.analysis->chart->sliceCount(), 2);
        // The detail list follows the current group row: the first group is the one with nine
        // members.
        QCOMPARE(page.MainData->rowCount(), 9);
        save(page, QStringLiteral("rpt_member_analysis"));
        // Opens the query panel and cancels it so both states are pictured.
        page.actQueryExecute();
        save(page, QStringLiteral("rpt_member_analysis_query"));
        page.btnCanCelClick();

        // Card type with the sex split.
        page.RGQuery->setItemIndex(1);
        page.RGQuery->isSex->setChecked(true);
        page.actOKExecute();
        QVERIFY(page.qryTJFX->field("Sex").isVisible());
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 12);
        for (int r = 0; r < page.qryTJFX->rowCount(); ++r) {
            // Moving to a group row refills MainData with that group's members, so each row's
            // RenShu must equal the detail count.
            QVERIFY(page.qryTJFX->moveTo(r));
            QCOMPARE(page.MainData->rowCount(),
                     page.qryTJFX->valueAt(r, page.qryTJFX->fieldIndex("RenShu")).toInt());
        }
        // Filters changed without 确定: the drill-down keeps the last run's conditions.
        page.queryPanel->textEdit(QStringLiteral("MemberName"))->setText(QStringLiteral("张"));
        QVERIFY(page.qryTJFX->first());
        QCOMPARE(page.MainData->rowCount(),
                 page.qryTJFX->valueAt(0, page.qryTJFX->fieldIndex("RenShu")).toInt());
        // Running with 张 keeps only 张伟 (HY0001), so the groups sum to 1 and row 0 of the detail
        // grid is that member.
        page.actOKExecute();
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 1);

        // Double-click: the member detail of the row's card; on an empty list with ''.
        page.analysis->detailGrid->selectRow(0);
        page.DataGridDBTableView2DblClick();
        QCOMPARE(opened, QStringList{"HY0001"});
        page.queryPanel->textEdit(QStringLiteral("MemberName"))->setText(QStringLiteral("无此人"));
        page.actOKExecute();
        QCOMPARE(page.qryTJFX->rowCount(), 0);
        QCOMPARE(page.MainData->rowCount(), 0);
        QCOMPARE(page.analysis->chart->sliceCount(), 0);
        // With no rows the double-click still asks for the detail, with an empty card number,
        // which is recorded as "".
        QTest::mouseDClick(page.analysis->detailGrid->viewport(), Qt::LeftButton);
        QCOMPARE(opened, (QStringList{"HY0001", ""}));
        // Without a registered member detail nothing opens and nothing breaks.
        shell::ScreenCatalogue::instance().registerDialog(QStringLiteral("THY_MemDetailDlg"), {});
        page.DataGridDBTableView2DblClick();
        QCOMPARE(opened.size(), 2);
    }

    void staffPages() {
        LoggedIn club;
        QVERIFY(club.loggedIn);
        seedStaff();

        TRpt_HRTongJiFenXifrm page;
        page.show();
        // The company: employed and not blacklisted, by department.
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 5);
        save(page, QStringLiteral("rpt_staff_analysis"));
        // One department: that one only, not the one below it.
        selectDepartment(page, "0102");
        // Only HR0002 and HR0004 count; HR0003 in sub-department 010201 is left out.
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 2);
        selectDepartment(page, "01");
        // Selecting 01 gives the same five as the whole company, HR0003 included.
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 5);
        // 清空条件 keeps 会籍顾问 and 私人教练 as they are, ticked or not.
        page.queryPanel->flag(QStringLiteral("会籍顾问"))->setChecked(true);
        page.queryPanel->clear();
        QVERIFY(page.queryPanel->flag(QStringLiteral("会籍顾问"))->isChecked());
        QVERIFY(!page.queryPanel->flag(QStringLiteral("私人教练"))->isChecked());
        page.queryPanel->flag(QStringLiteral("会籍顾问"))->setChecked(false);
        // 清空条件 then 确定: the leavers and the blacklisted too.
        page.queryPanel->clear();
        page.actOKExecute();
        // After clearing, all eight count: the two leavers and HR0006 from the blacklist as well.
        // No message box may have been raised along the way.
        QCOMPARE(sum(page.qryTJFX, "RenShu"), 8);
        QVERIFY(club.msgs.shown().empty());

        TRpt_HRLZYYFXfrm leavers;
        leavers.show();
        // The two reasons set in seedStaff give two rows and two slices, and the first reason
        // holds one leaver.
        QCOMPARE(leavers.qryTJFX->rowCount(), 2);
        QCOMPARE(leavers.analysis->chart->sliceCount(), 2);
        QCOMPARE(leavers.MainData->rowCount(), 1);
        QVERIFY(!leavers.queryPanel->list(QStringLiteral("是否在职"))->isVisibleTo(&leavers));
        save(leavers, QStringLiteral("rpt_resignation_analysis"));
    }

    void cardTypePage() {
        LoggedIn club;
        QVERIFY(club.loggedIn);
        seedPageMembers();
        TRpt_CardTypeFLFXfrm page;
        page.show();
        QCOMPARE(page.qryTJFX->rowCount(), 3);
        // ChartTotal is the sum of the three groups' balances: 3900 + 2200 + 1700.
        QCOMPARE(page.ChartTotal, 7800.0);
        QCOMPARE(page.analysis->chart->sliceCount(), 3);
        QCOMPARE(page.qryTJFX->field("Money").displayLabel(), QStringLiteral("现卡金额"));
        QCOMPARE(page.MainData->rowCount(),
                 page.qryTJFX->valueAt(0, page.qryTJFX->fieldIndex("Number")).toInt());
        // Footer "###.##": whole sums show without decimals.
        int cards = 0;
        for (int r = 0; r < page.qryTJFX->rowCount(); ++r)
            cards += page.qryTJFX->valueAt(r, page.qryTJFX->fieldIndex("Number")).toInt();
        // The Number footer must equal the twelve cards summed above, with no decimals. The Money
        // footer shows the balance total with two decimals.
        QCOMPARE(page.groupSums->textOf("Number"), QString::number(cards));
        QCOMPARE(page.groupSums->textOf("Money"), QStringLiteral("7800.00"));
        // 平均值 and 所占比率 are whole numbers in the grid and in its export: 01 holds 3900
        // on 6 cards (50 per cent), 02 2200 on 4, 03 1700 on 2.
        const exporting::ExportTable shown =
            exporting::ExportTable::fromView(page.analysis->groupGrid);
        int avgColumn = -1, rateColumn = -1;
        for (int c = 0; c < shown.columns().size(); ++c) {
            if (shown.columns().at(c).caption == QStringLiteral("平均值"))
                avgColumn = c;
            if (shown.columns().at(c).caption == QStringLiteral("所占比率"))
                rateColumn = c;
        }
        QVERIFY(avgColumn >= 0 && rateColumn >= 0);
        // Expected values per group in row order 01, 02, 03. Averages: 3900/6 = 650, 2200/4 = 550,
        // 1700/2 = 850. Rates of 7800: 50, 28.2 and 21.8, rounded to 50, 28 and 22.
        const QStringList wholes[] = {{"650", "50"}, {"550", "28"}, {"850", "22"}};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(
                QStringList({shown.displayText(r, avgColumn), shown.displayText(r, rateColumn)}),
                wholes[r]);
            // The exported values are checked as well as the display text, so the rounding holds
            // in the data and not only on screen.
            QCOMPARE(shown.value(r, avgColumn).toString(), wholes[r].at(0));
            QCOMPARE(shown.value(r, rateColumn).toString(), wholes[r].at(1));
        }
        // One spending of 0.30 averages 0 and reads so.
        QCOMPARE(page.qryTJFX->field("avg").displayText(0.0), QStringLiteral("0"));
        save(page, QStringLiteral("rpt_card_type_analysis"));
        page.actQueryExecute();
        save(page, QStringLiteral("rpt_card_type_analysis_query"));
        page.btnCanCelClick();
        // Choice 3 finds no rows in this seed. The chart total and the detail list drop to zero,
        // and the Number column is relabelled.
        page.RGQuery->button(3)->setChecked(true);
        page.actOKExecute();
        QCOMPARE(page.qryTJFX->rowCount(), 0);
        QCOMPARE(page.ChartTotal, 0.0);
        QCOMPARE(page.MainData->rowCount(), 0);
        QCOMPARE(page.qryTJFX->field("Number").displayLabel(), QStringLiteral("充值次数"));
    }

    void earlyWarningDialog() {
        LoggedIn club;
        QVERIFY(club.loggedIn);
        seedPageMembers();
        // Both warning settings are written before the dialog is created from the catalogue below.
        db::execute("UPDATE Sys_iniSet SET iniValue = '30' WHERE iniCode IN ('200220', '200230')");
        // Registered under its class name for the toolbar button and the start-up show.
        registerStatisticsScreens();
        const auto factory = shell::ScreenCatalogue::instance().dialogFactory(
            QLatin1String(shell::kEarlyWarningDialog));
        QVERIFY(bool(factory));
        // The factory is given no parent, so unique_ptr owns the dialog and deletes it at the end
        // of the test.
        std::unique_ptr<QDialog> dialog(factory(nullptr));
        auto* dlg = qobject_cast<TSys_EarlyWarningDlg*>(dialog.get());
        QVERIFY(dlg);
        dlg->show();
        QCOMPARE(dlg->pageControl->count(), 6);
        QCOMPARE(dlg->pageControl->tabText(5), QStringLiteral("储物柜到期"));
        QCOMPARE(dlg->pageControl->currentIndex(), 0);
        // Birthdays in December from the 12th on: HY0012 (born 12 December).
        QCOMPARE(dlg->list(WarningList::Birthdays)->rowCount(), 1);
        // Card end dates run from ten days before today to 45 after, and last spendings go back up
        // to 44 days, so both lists have entries.
        QVERIFY(dlg->list(WarningList::Expiry)->rowCount() > 0);
        QVERIFY(dlg->list(WarningList::Lapse)->rowCount() > 0);
        save(*dlg, QStringLiteral("early_warning"));
        // The locker list without a card number opens nothing.
        QStringList opened;
        recordMemberDetail(opened);
        // Locker rows carry no card number, so the double-click must not reach the member detail.
        dlg->listDoubleClick(WarningList::Lockers);
        QVERIFY(opened.isEmpty());
        dlg->list(WarningList::Birthdays)->first();
        dlg->listDoubleClick(WarningList::Birthdays);
        QCOMPARE(opened, QStringList{"HY0012"});
        shell::ScreenCatalogue::instance().registerDialog(QStringLiteral("THY_MemDetailDlg"), {});
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn, calling init and cleanup
// around each one.
QTEST_MAIN(TstStatisticsPages)
#include "tst_statistics_pages.moc"
