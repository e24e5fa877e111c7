/*
 * Qt Test cases for the operation log: the action-code labels, the filter query that opLogQuery
 * builds, and the TSys_RiZChaXfrm page. fillLog seeds two users and log rows around kToday,
 * including one row just before and one just after the day and rows whose user id and menu name
 * hold _ and %. listed runs the built query directly and returns the memos in result order, so
 * each filter case checks both which rows match and how they are sorted. The page cases pin the
 * clock to kToday so that the page's default range selects today's five rows.
 */
#include "admin/oplog/OpLogQuery.h"
#include "admin/oplog/TSys_RiZChaXfrm.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/export/ExportTable.h"
#include "stock/widgets/PickerEdit.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Every seeded log time is relative to this day, and the page cases set the clock to it.
const QDate kToday(2024, 5, 3);

void addUser(const QString& id, const QString& name) {
    // The new user takes the smallest SR_ID in Sys_Roles as its role.
    db::execute(QStringLiteral("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID) VALUES (:i, :n, "
                               "(SELECT MIN(SR_ID) FROM Sys_Roles))"),
                {{"i", id}, {"n", name}});
}

void addLog(const QString& user, const QString& screen, const QString& code, const QDateTime& at,
            const QString& memo) {
    // DoDate is converted with db::toDbDateTime so it is stored in the engine's date form.
    db::execute(
        QStringLiteral("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo, DoDate) "
                       "VALUES (:u, :m, :c, :memo, :d)"),
        {{"u", user}, {"m", screen}, {"c", code}, {"memo", memo}, {"d", db::toDbDateTime(at)}});
}

// The rows the filter lists, as their memos in list order.
QStringList listed(const OpLogFilter& filter) {
    // The filter's bound values are applied to its SQL, and the Memo column is read row by row in
    // the order the query returns.
    const BoundQuery q = opLogQuery(filter);
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    QStringList memos;
    while (sql.next())
        memos << sql.value(QStringLiteral("Memo")).toString();
    return memos;
}

void fillLog() {
    // The admin rows below use the user admin, which is not added here.
    addUser(QStringLiteral("adm2"), QStringLiteral("二号管理员"));
    addUser(QStringLiteral("bob"), QStringLiteral("前台"));
    const QDateTime morning(kToday, QTime(8, 0));
    // Today's rows are a minute apart from 08:00: adm2-login 08:00, a-add 08:01, bob-logout 08:02,
    // bob-odd 08:03 and literal 08:04. Listed oldest first, that is the order the filter cases
    // expect.
    addLog(QStringLiteral("admin"), QStringLiteral("会员资料"), QStringLiteral("3"),
           morning.addSecs(60), QStringLiteral("a-add"));
    addLog(QStringLiteral("adm2"), QStringLiteral("登录"), QStringLiteral("1"), morning,
           QStringLiteral("adm2-login"));
    addLog(QStringLiteral("bob"), QStringLiteral("登录"), QStringLiteral("2"), morning.addSecs(120),
           QStringLiteral("bob-logout"));
    // Code 7 has no label of its own and is shown as 其它.
    addLog(QStringLiteral("bob"), QStringLiteral("会员资料"), QStringLiteral("7"),
           morning.addSecs(180), QStringLiteral("bob-odd"));
    // The user a_b and the menu 100%会员 hold the LIKE wildcard characters for the literal-matching
    // cases.
    addLog(QStringLiteral("a_b"), QStringLiteral("100%会员"), QStringLiteral("6"),
           morning.addSecs(240), QStringLiteral("literal"));
    // One second before kToday, so a today-only range leaves it out.
    addLog(QStringLiteral("admin"), QStringLiteral("会员资料"), QStringLiteral("4"),
           QDateTime(kToday.addDays(-1), QTime(23, 59, 59)), QStringLiteral("yesterday"));
    // The first instant of the next day, outside today's range but inside a range that ends
    // tomorrow.
    addLog(QStringLiteral("admin"), QStringLiteral("会员资料"), QStringLiteral("5"),
           QDateTime(kToday.addDays(1), QTime(0, 0)), QStringLiteral("tomorrow"));
}

// The grid's cells as shown, one line per row.
QStringList shownRows(const QTableView* grid) {
    // Each row's cells are read as display text and joined with |, which allows whole grids to be
    // compared before and after a query.
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << grid->model()->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TstAdminOpLog : public QObject {
    Q_OBJECT

private slots:
    void labels_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        // Codes 1 to 6 have labels. Any other code, including the empty one and 12, is 其它.
        const char* const rows[][2] = {{"1", "登录"}, {"2", "退出"}, {"3", "新增"},
                                       {"4", "修改"}, {"5", "删除"}, {"6", "功能"},
                                       {"7", "其它"}, {"", "其它"},  {"12", "其它"}};
        for (const auto& r : rows)
            QTest::newRow(r[0][0] ? r[0] : "empty")
                << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }
    void labels() {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(opLogActionLabel(code), label);
    }

    void filters_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("beginShift");
        QTest::addColumn<int>("endShift");
        QTest::addColumn<QStringList>("memos");
        // Status 0 and zero shifts mean no status filter and a range of today only.
        const QStringList today = {"adm2-login", "a-add", "bob-logout", "bob-odd", "literal"};
        // clang-format off
        QTest::newRow("today, oldest first") << "" << "" << "" << 0 << 0 << 0 << today;
        // The prefix ad matches admin and adm2 but not a_b.
        QTest::newRow("id prefix ad") << "ad" << "" << "" << 0 << 0 << 0 << QStringList{"adm2-login", "a-add"};
        // Spaces around the id are trimmed before matching.
        QTest::newRow("id trimmed") << " bob " << "" << "" << 0 << 0 << 0 << QStringList{"bob-logout", "bob-odd"};
        // If _ were a wildcard, a_ would also match admin and adm2. It is taken literally, so only
        // a_b matches.
        QTest::newRow("underscore is literal") << "a_" << "" << "" << 0 << 0 << 0 << QStringList{"literal"};
        // The name prefix is matched against the user's name from Sys_user: 二号管理员 belongs to adm2.
        QTest::newRow("name prefix") << "" << "二号" << "" << 0 << 0 << 0 << QStringList{"adm2-login"};
        // The menu prefix 会员 matches 会员资料 and not 100%会员, while status 0 leaves the menu's code-7
        // row listed.
        QTest::newRow("menu prefix") << "" << "" << "会员" << 0 << 0 << 0 << QStringList{"a-add", "bob-odd"};
        // The % in 100% is matched literally, so only the 100%会员 row is found.
        QTest::newRow("percent is literal") << "" << "" << "100%" << 0 << 0 << 0 << QStringList{"literal"};
        QTest::newRow("登出 is code 2") << "" << "" << "" << 2 << 0 << 0 << QStringList{"bob-logout"};
        QTest::newRow("功能 is code 6") << "" << "" << "" << 6 << 0 << 0 << QStringList{"literal"};
        // The end date includes its whole day, so tomorrow's 00:00 row is listed, and yesterday's
        // 23:59:59 row comes first.
        QTest::newRow("three days")
            << ""
            << ""
            << "" << 0 << -1 << 1 << QStringList{"yesterday", "adm2-login", "a-add",   "bob-logout",
                                                 "bob-odd",   "literal",    "tomorrow"};
        // A start after the end selects nothing rather than swapping the dates.
        QTest::newRow("begin after end") << "" << "" << "" << 0 << 1 << 0 << QStringList{};
        // clang-format on
    }
    void filters() {
        QFETCH(QString, userId);
        QFETCH(QString, userName);
        QFETCH(QString, menu);
        QFETCH(int, status);
        QFETCH(int, beginShift);
        QFETCH(int, endShift);
        QFETCH(QStringList, memos);
        test::TestDatabase fixture;
        fillLog();
        OpLogFilter f{
            userId, userName, menu, status, kToday.addDays(beginShift), kToday.addDays(endShift)};
        QCOMPARE(listed(f), memos);
    }

    // The page opens on today's rows with the labels, the toolbar without its writing actions;
    // code 7 is listed as 其它 and only under 全部.
    void pageOpensOnToday() {
        test::TestDatabase fixture;
        fillLog();
        // Noon on kToday makes the page's default range today.
        FixedClock clock(QDateTime(kToday, QTime(12, 0)));
        test::FixedRights rights;
        TSys_RiZChaXfrm page;
        page.show();
        // Five rows fall on kToday; the yesterday and tomorrow rows are left out.
        QCOMPARE(page.MainData->rowCount(), 5);
        // The first row is the oldest, adm2-login with code 1, and it shows its label instead of
        // the code.
        QCOMPARE(page.MainData->text(QStringLiteral("DO_TH")), QStringLiteral("登录"));
        QVERIFY(test::moveTo(page.MainData, QStringLiteral("Memo"), QStringLiteral("bob-odd")));
        QCOMPARE(page.MainData->text(QStringLiteral("DO_TH")), QStringLiteral("其它"));
        // SU_NM comes from the user table: bob shows as 前台.
        QCOMPARE(page.MainData->text(QStringLiteral("SU_NM")), QStringLiteral("前台"));
        QVERIFY(!page.actDelete->isVisible() && !page.actDelete->isEnabled());
        QVERIFY(!page.actInset->isVisible());
        QVERIFY(page.actQuery->isVisible());
        QCOMPARE(page.MainData->reportName(), QStringLiteral("系统操作日志"));

        // 登出 in the status box selects code 2, whose row is labelled 退出.
        page.cbb1->setCurrentText(QStringLiteral("登出"));
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 1);
        QCOMPARE(page.MainData->text(QStringLiteral("DO_TH")), QStringLiteral("退出"));
        page.cbb1->setCurrentIndex(0);
        // Back at index 0 the status filter is off, and the id prefix ad selects adm2's and
        // admin's rows.
        page.btn1->edit()->setText(QStringLiteral("ad"));
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 2);
    }

    // The grid and its export show 用户ID, 用户名, 模块名称, 操作状态, 操作时间, 操作描述. A
    // query that fails shows its box and leaves the listed rows, the current one and the row
    // count as they were; the query panel stays open on its filters.
    void failedQueryKeepsTheListedRows() {
        test::TestDatabase fixture;
        fillLog();
        FixedClock clock(QDateTime(kToday, QTime(12, 0)));
        test::FixedRights rights;
        TSys_RiZChaXfrm page;
        page.show();
        auto* grid = page.findChild<framework::DataGrid*>();
        QVERIFY(grid);
        // The export captions are read from the grid's own columns, so the export and the grid
        // must agree.
        const QStringList columns{"用户ID",   "用户名",   "模块名称",
                                  "操作状态", "操作时间", "操作描述"};
        QStringList captions;
        for (const exporting::ExportColumn& c :
             exporting::ExportTable::fromView(grid, page.caption()).columns())
            captions << c.caption;
        QCOMPARE(captions, columns);
        auto* footer = page.findChild<QLabel*>(QStringLiteral("rowCountFooter"));
        QVERIFY(footer);
        const QString count = footer->text();
        // The footer's wording is not fixed; it only has to mention the five rows.
        QVERIFY2(count.contains(QLatin1Char('5')), qPrintable(count));
        // A current row other than the first shows whether the failed query moves it.
        QVERIFY(test::moveTo(page.MainData, QStringLiteral("Memo"), QStringLiteral("bob-logout")));
        const QStringList shown = shownRows(grid);

        // Dropping the table makes the next query fail at the database.
        db::execute(QStringLiteral("DROP TABLE SYS_LOG"));
        ScriptedMessages msgs;
        // The query panel is opened and a new filter typed before the query runs, so the failure
        // is checked with changed filters.
        page.actQueryExecute();
        page.btn1->edit()->setText(QStringLiteral("bob"));
        page.actOKExecute();
        // The failure shows exactly one box.
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(shownRows(grid), shown);
        QCOMPARE(footer->text(), count);
        QCOMPARE(page.MainData->text(QStringLiteral("Memo")), QStringLiteral("bob-logout"));
        // The panel stays open and keeps the typed user id for another attempt.
        QVERIFY(!page.pnlGongYChaX->isHidden());
        QCOMPARE(page.btn1->edit()->text(), QStringLiteral("bob"));
    }
};

QTEST_MAIN(TstAdminOpLog)
#include "tst_admin_oplog.moc"
