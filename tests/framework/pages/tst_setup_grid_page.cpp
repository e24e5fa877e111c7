#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/SetupGridPage.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

class AllRights {
public:
    AllRights() {
        previous_ = setRightsProvider([](const QString&) { return QString(12, '1'); });
    }
    ~AllRights() { setRightsProvider(previous_); }

private:
    RightsProvider previous_;
};

void createTables() {
    db::execute("CREATE TABLE t_colour (code VARCHAR(2) NOT NULL PRIMARY KEY, "
                "name VARCHAR(20), amount DOUBLE PRECISION)");
    db::execute("CREATE TABLE t_size (code VARCHAR(2) NOT NULL PRIMARY KEY, name VARCHAR(20))");
    db::execute("INSERT INTO t_colour (code, name, amount) VALUES ('01', '红', 12.5)");
    db::execute("INSERT INTO t_colour (code, name, amount) VALUES ('02', '蓝', 7.25)");
    db::execute("INSERT INTO t_size (code, name) VALUES ('S', '小')");
}

// Two tabs; the sizes carry a duplicate check but no check before post, so a second row with
// a taken code reaches the database as if another workstation had saved it first.
class TwoTabPage : public SetupGridPage {
public:
    TwoTabPage() : SetupGridPage(QStringLiteral("两页字典"), nullptr) {
        MainData->setSql(QStringLiteral("SELECT * FROM t_colour ORDER BY code"));
        MainData->setUpdateTable(QStringLiteral("t_colour"), {QStringLiteral("code")});
        sizes = new DataSet(this, QStringLiteral("qrySize"));
        sizes->setSql(QStringLiteral("SELECT * FROM t_size ORDER BY code"));
        sizes->setUpdateTable(QStringLiteral("t_size"), {QStringLiteral("code")});
        colourGrid = addGridTab(MainData, QStringLiteral("颜色"));
        sizeGrid = addGridTab(sizes, QStringLiteral("尺码"));
        setDuplicateCheck(sizes, [](DataSet& ds) -> Check {
            if (db::exists(QStringLiteral("SELECT code FROM t_size WHERE code = :c"),
                           {{"c", ds.text(QStringLiteral("code"))}}))
                return Refusal::error(duplicateText(ds.text(QStringLiteral("code"))));
            return std::nullopt;
        });
    }
    DataSet* sizes;
    DataGrid* colourGrid;
    DataGrid* sizeGrid;
};

void showActive(QWidget& page) {
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
}

} // namespace

class TstSetupGridPage : public QObject {
    Q_OBJECT

private slots:
    void actionsFollowTheShownTab() {
        test::TestDatabase fixture;
        createTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showActive(page);
        QCOMPARE(page.MainData->rowCount(), 2);
        QCOMPARE(page.sizes->rowCount(), 1);
        QVERIFY(page.sizes->isReadOnly());
        page.colourGrid->setFocus();
        page.tabs()->setCurrentIndex(1);
        QCOMPARE(page.CurrentDataSet(), page.sizes);
        page.actInset->trigger();
        QCOMPARE(page.sizes->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        page.sizes->setValue("code", "M");
        page.sizes->setValue("name", "中");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(page.sizes->isReadOnly());
        QVERIFY(db::exists("SELECT 1 FROM t_size WHERE code = 'M'"));
        page.tabs()->setCurrentIndex(0);
        QCOMPARE(page.CurrentDataSet(), page.MainData);
        page.actEdit->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        QCOMPARE(page.sizes->state(), DataSetState::Browse);
        page.actCancel->trigger();
        // Each tab counts its own rows.
        const QList<QLabel*> footers = page.findChildren<QLabel*>("rowCountFooter");
        QCOMPARE(footers.size(), 2);
        QStringList texts;
        for (QLabel* f : footers)
            texts << f->text();
        texts.sort();
        QCOMPARE(texts, QStringList({QStringLiteral("行数：2"), QStringLiteral("行数：2")}));
    }

    void keyTakenAfterTheCheckShowsTheDuplicateText() {
        test::TestDatabase fixture;
        createTables();
        AllRights rights;
        ScriptedMessages msgs;
        TwoTabPage page;
        showActive(page);
        page.tabs()->setCurrentIndex(1);
        page.actInset->trigger();
        page.sizes->setValue("code", "S");
        page.sizes->setValue("name", "另一个小");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[S]不能建立重复数据,请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(page.sizes->state(), DataSetState::Insert);
        QCOMPARE(page.sizes->text("name"), QStringLiteral("另一个小"));
        // A database failure that is no duplicate still shows the database's message.
        page.actCancel->trigger();
        db::execute("DROP TABLE t_colour");
        page.tabs()->setCurrentIndex(0);
        page.actEdit->trigger();
        page.MainData->setValue("name", "紫");
        page.actSave->trigger();
        QVERIFY(!msgs.lastText().contains(QStringLiteral("不能建立重复数据")));
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
    }

    void sumFooterFollowsValues() {
        test::TestDatabase fixture;
        createTables();
        AllRights rights;
        ScriptedMessages msgs;
        SetupGridPage page(QStringLiteral("合计"), nullptr);
        page.MainData->setSql(QStringLiteral("SELECT * FROM t_colour ORDER BY code"));
        page.MainData->setUpdateTable(QStringLiteral("t_colour"), {QStringLiteral("code")});
        page.MainData->field(QStringLiteral("amount")).setDisplayLabel(QStringLiteral("金额"));
        auto* grid = new DataGrid(page.MainData, page.pnlMain);
        page.mainLayout()->addWidget(grid);
        QLabel* footer = addSumFooter(grid, page.mainLayout(), {QStringLiteral("amount")});
        page.MainData->open();
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：19.75"));
        page.MainData->setReadOnly(false);
        page.MainData->setValue("amount", 1000);
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：1,007.25"));
        page.MainData->append();
        page.MainData->setValue("code", "03");
        page.MainData->setValue("amount", -7.25);
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：1,000.00"));
        page.MainData->cancel();
        QCOMPARE(footer->text(), QStringLiteral("合计  金额：1,007.25"));
    }

    void dateFilterCountsOnlyWhenTicked_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("hasValue");
        QTest::newRow("clear") << false << QDate(2026, 3, 1) << false;
        QTest::newRow("ticked") << true << QDate(2026, 3, 1) << true;
        QTest::newRow("ticked at a year end") << true << QDate(2025, 12, 31) << true;
    }
    void dateFilterCountsOnlyWhenTicked() {
        QFETCH(bool, ticked);
        QFETCH(QDate, date);
        QFETCH(bool, hasValue);
        DateFilter filter(QStringLiteral("登记日期"));
        QCOMPARE(filter.checkBox()->text(), QStringLiteral("登记日期"));
        QVERIFY(!filter.value().has_value()); // clear when made
        filter.setDate(date);
        filter.setTicked(ticked);
        QCOMPARE(filter.value().has_value(), hasValue);
        if (hasValue)
            QCOMPARE(*filter.value(), date);
        QCOMPARE(filter.date(), date);
    }
};

QTEST_MAIN(TstSetupGridPage)
#include "tst_setup_grid_page.moc"
