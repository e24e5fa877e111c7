/*
 * Widget tests of the TSys_JiChuZLfrm page, driven through its actions, its tab control
 * rzpgcntrl1, its province tree tv and its datasets. Each case opens a fresh TestDatabase with
 * FixedRights, often with ScriptedMessages to capture the texts the page shows, and then shows and
 * focuses the page. Actions are run after opening a tab and focusing a grid, because insertInto
 * and the delete steps depend on which grid has focus. The checks compare dataset state, row
 * counts against SQL counts, the current tab, tree node or group, and the last message shown.
 */
#include "admin/AdminTestSupport.h"
#include "admin/dictionaries/TSys_JiChuZLfrm.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "support/TestDatabase.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;
using framework::DataSetState;

namespace {

// Selects the tab whose caption matches; if none matches, it records a test failure with the
// caption as its text.
void openTab(TSys_JiChuZLfrm& page, const QString& caption) {
    for (int i = 0; i < page.rzpgcntrl1->count(); ++i) {
        if (page.rzpgcntrl1->tabText(i) == caption) {
            page.rzpgcntrl1->setCurrentIndex(i);
            return;
        }
    }
    QFAIL(qPrintable(caption));
}

// Searches only the children of the top-level node, matching the code kept in Qt::UserRole;
// returns nullptr when no province has it.
QTreeWidgetItem* provinceNode(TSys_JiChuZLfrm& page, const QString& code) {
    QTreeWidgetItem* root = page.tv->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->data(0, Qt::UserRole).toString() == code)
            return root->child(i);
    }
    return nullptr;
}

// Makes the grid of a dataset the focused control and runs 新增.
void insertInto(TSys_JiChuZLfrm& page, framework::DataSet* ds) {
    // The insert action works on the dataset whose grid has focus, so focus is set first.
    page.gridOfList(ds)->setFocus();
    page.actInset->trigger();
}

} // namespace

class TstDictionaryPage : public QObject {
    Q_OBJECT

private slots:
    // A description longer than its column is refused by the caption of its box, 描述.
    void tooLongDescriptionNamesItsBox() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_JiChuZLfrm page;
        test::showAndFocus(page);
        openTab(page, "国籍资料");
        insertInto(page, page.qryGJ);
        QCOMPARE(page.qryGJ->state(), DataSetState::Insert);
        page.qryGJ->setValue("Country_ID", "ZZ");
        page.qryGJ->setValue("Country_Nm", "测试国");
        // 1001 characters, one more than the 1000 the expected message allows.
        page.qryGJ->setValue("Remark", QString(1001, u'长'));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(),
                 QStringLiteral("[描述]的内容太长(1001个字符),最多只能有1000个字符!"));
        // The refused save keeps the dataset in Insert, so the typed row is not lost.
        QCOMPARE(page.qryGJ->state(), DataSetState::Insert);
    }

    void tabsAndTree() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        TSys_JiChuZLfrm page;
        test::showAndFocus(page);
        QCOMPARE(page.caption(), QStringLiteral("系统基础资料"));
        QCOMPARE(test::shownActions(page), QStringLiteral("11111000111"));
        QStringList tabs;
        for (int i = 0; i < page.rzpgcntrl1->count(); ++i)
            tabs << page.rzpgcntrl1->tabText(i);
        QCOMPARE(tabs, (QStringList{"证件类型", "国籍资料", "省份资料", "城市资料", "地区资料",
                                    "手机号归属", "民族资料", "兴趣爱好", "职位", "宗教信仰",
                                    "提醒事项"}));
        // The first tab is current and its dataset is open on the seeded certificate code "1".
        QCOMPARE(page.rzpgcntrl1->currentIndex(), 0);
        QVERIFY(page.MainData->isActive());
        QCOMPARE(page.MainData->text("Certificate_ID"), QStringLiteral("1"));
        // The tree has one root, 全部 with key ALL, and one child per row of sys_ShengFen.
        QTreeWidgetItem* root = page.tv->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("全部"));
        QCOMPARE(root->data(0, Qt::UserRole).toString(), QStringLiteral("ALL"));
        QCOMPARE(root->childCount(), db::scalar("SELECT COUNT(*) FROM sys_ShengFen").toInt());
        QCOMPARE(page.chosenProvince(), QStringLiteral("ALL"));
        // With ALL chosen, the city list holds every city.
        QCOMPARE(page.qryCS->rowCount(), db::scalar("SELECT COUNT(*) FROM sys_ChengShi").toInt());
        // The district and mobile tabs follow the current city.
        QCOMPARE(page.edtCityCode->text(), page.qryCS->text("CS_Code"));
        // The district list is filtered to the current city's code.
        QCOMPARE(page.qryDQ->rowCount(),
                 db::scalar("SELECT COUNT(*) FROM sys_QuYu WHERE CS_Code = :c",
                            {{"c", page.qryCS->text("CS_Code")}})
                     .toInt());
        // Headers in the dictionary's order.
        auto* grid = page.gridOfList(page.MainData);
        // Grid headers are read from the model in column order.
        QStringList headers;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"证件类型编号", "证件类型名称", "是否境外证件",
                                       "公安接口编号", "是否停用"}));
    }

    // A new city belongs to the province of the tree; districts and prefixes to the current
    // city; without one the insert is refused and nothing is added.
    void newRowsFollowTheTreeAndTheCity() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_JiChuZLfrm page;
        test::showAndFocus(page);
        openTab(page, "城市资料");
        const int all = page.qryCS->rowCount();
        // With ALL chosen there is no province to give the new city, so the insert is refused and
        // no row is added.
        insertInto(page, page.qryCS);
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择省份!"));
        QCOMPARE(page.qryCS->state(), DataSetState::Browse);
        QCOMPARE(page.qryCS->rowCount(), all);

        page.tv->setCurrentItem(provinceNode(page, "71")); // 台湾: no cities seeded
        QCOMPARE(page.chosenProvince(), QStringLiteral("71"));
        QCOMPARE(page.qryCS->rowCount(), 0);
        QCOMPARE(page.qryDQ->rowCount(), 0);
        QCOMPARE(page.qrySJH->rowCount(), 0);
        // Province 71 has no cities, so with no current city both dependent lists refuse the
        // insert.
        for (framework::DataSet* ds : {page.qryDQ, page.qrySJH}) {
            msgs.clear();
            openTab(page, ds == page.qryDQ ? "地区资料" : "手机号归属");
            insertInto(page, ds);
            QCOMPARE(msgs.lastText(), QStringLiteral("请选择城市资料!"));
            QCOMPARE(ds->rowCount(), 0);
        }

        openTab(page, "城市资料");
        // The new city takes its SF_Code from the province chosen in the tree.
        insertInto(page, page.qryCS);
        QCOMPARE(page.qryCS->state(), DataSetState::Insert);
        QCOMPARE(page.qryCS->text("SF_Code"), QStringLiteral("71"));
        QVERIFY(page.remarkBoxOf(page.qryCS)->isVisibleTo(&page));
        page.qryCS->setValue("CS_Code", "7101");
        page.qryCS->setValue("CS_Name", "台北市");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // After the save, the new city is current and edtCityCode follows it.
        QCOMPARE(page.edtCityCode->text(), QStringLiteral("7101"));

        openTab(page, "地区资料");
        insertInto(page, page.qryDQ);
        // The new district takes CS_Code from the current city.
        QCOMPARE(page.qryDQ->text("CS_Code"), QStringLiteral("7101"));
        page.qryDQ->setValue("QY_Code", "710101");
        page.qryDQ->setValue("QY_Name", "中正区");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));

        // The city with a district is not deleted; without it, it is, and the district tab
        // then shows the district list of no city.
        openTab(page, "城市资料");
        page.gridOfList(page.qryCS)->setFocus();
        // The city delete is refused while district 710101 refers to it.
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[7101]在【地区资料】已使用,请查证!"));
        openTab(page, "地区资料");
        page.gridOfList(page.qryDQ)->setFocus();
        // Deleting the district first lets the city delete go through.
        page.actDelete->trigger();
        QCOMPARE(page.qryDQ->rowCount(), 0);
        openTab(page, "城市资料");
        page.gridOfList(page.qryCS)->setFocus();
        page.actDelete->trigger();
        QCOMPARE(page.qryCS->rowCount(), 0);
        // With no city left, the city code box is empty.
        QCOMPARE(page.edtCityCode->text(), QString());
    }

    // A row typed and not yet saved survives every way its list is read again: another
    // province in the tree, another group row, another tab. A refused row stays with its
    // message and the tree node, group or tab goes back; a complete one is stored.
    void pendingRowSurvivesEveryReload_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("province in the tree") << "tree";
        QTest::newRow("occupation row") << "group";
        QTest::newRow("tab left") << "tab";
    }
    void pendingRowSurvivesEveryReload() {
        QFETCH(QString, way);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Two occupations give the group way a second row to move to.
        db::execute(
            "INSERT INTO Sys_ZY (ZYCode, ZYName, isStop, OrderID) VALUES ('01', '教师', 'n', 1)");
        db::execute(
            "INSERT INTO Sys_ZY (ZYCode, ZYName, isStop, OrderID) VALUES ('02', '医生', 'n', 2)");
        TSys_JiChuZLfrm page;
        test::showAndFocus(page);
        QTreeWidgetItem* root = page.tv->topLevelItem(0);
        // The tree way needs at least two provinces.
        QVERIFY(root->childCount() >= 2);
        framework::DataSet* ds = nullptr;
        const Dictionary* d = nullptr;
        QString code;
        // Each way picks its tab, dataset, dictionary and a code that is not seeded.
        if (way == "tree") {
            openTab(page, "城市资料");
            page.tv->setCurrentItem(root->child(0));
            ds = page.qryCS;
            d = &cityDictionary();
            code = QStringLiteral("9901");
        } else if (way == "group") {
            openTab(page, "职位");
            ds = page.qryZW;
            d = &positionDictionary();
            code = QStringLiteral("019");
        } else {
            openTab(page, "民族资料");
            ds = page.qryMZ;
            d = &ethnicDictionary();
            code = QStringLiteral("99");
        }
        // The tab is remembered so the test can check that a refused move does not change it.
        const int tab = page.rzpgcntrl1->currentIndex();
        // Another province, occupation or tab; whether it was taken.
        const auto moveAway = [&]() -> bool {
            if (way == "tree") {
                page.tv->setCurrentItem(root->child(1));
                QCoreApplication::processEvents();
                return page.tv->currentItem() == root->child(1);
            }
            if (way == "group") {
                framework::DataGrid* groups = page.gridOfList(page.qryZY);
                groups->setCurrentIndex(groups->model()->index(1, 0));
                QCoreApplication::processEvents();
                return page.qryZY->currentRow() == 1;
            }
            page.rzpgcntrl1->setCurrentIndex(0);
            return page.rzpgcntrl1->currentIndex() == 0;
        };
        // Only the code is set, so the pending row lacks the name its dictionary requires.
        insertInto(page, ds);
        QCOMPARE(ds->state(), DataSetState::Insert);
        const int rows = ds->rowCount();
        ds->setValue(d->codeField, code);

        // The move triggers a save of the pending row, which is refused for the missing name.
        QVERIFY(!moveAway());
        // QTRY_COMPARE waits, since the message may appear only after events are processed.
        QTRY_COMPARE(msgs.lastText(), d->nameMessage);
        // Exactly one message is shown, and the tab, node or group go back while the typed row
        // stays.
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(ds->rowCount(), rows);
        QCOMPARE(ds->text(d->codeField), code);
        QCOMPARE(page.rzpgcntrl1->currentIndex(), tab);
        if (way == "tree")
            QCOMPARE(page.tv->currentItem(), root->child(0));
        if (way == "group")
            QCOMPARE(page.qryZY->currentRow(), 0);

        // With a name added, the move succeeds and the row is written to its table.
        ds->setValue(d->nameField, QStringLiteral("新"));
        QVERIFY(moveAway());
        QCOMPARE(db::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c")
                                .arg(d->nameField, d->table, d->codeField),
                            {{"c", code}})
                     .toString(),
                 QStringLiteral("新"));
        // The save made by the move shows no further message.
        QCOMPARE(msgs.shown().size(), size_t(1));
    }

    // A province added on its tab shows in the tree only when the page is opened again.
    void newProvinceAfterReopening() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        {
            TSys_JiChuZLfrm page;
            test::showAndFocus(page);
            openTab(page, "省份资料");
            insertInto(page, page.qrySF);
            QCOMPARE(page.qrySF->state(), DataSetState::Insert);
            page.qrySF->setValue("SF_Code", "99");
            page.qrySF->setValue("SF_Name", "测试省");
            page.actSave->trigger();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            // Saving a province does not add it to the tree of the open page.
            QVERIFY(provinceNode(page, "99") == nullptr);
        }
        TSys_JiChuZLfrm again;
        test::showAndFocus(again);
        QVERIFY(provinceNode(again, "99") != nullptr);
    }

    // The two-level tabs: members follow their group and get its code.
    void groupsAndMembers() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Two occupations, with one position, 011, under occupation 01.
        db::execute(
            "INSERT INTO Sys_ZY (ZYCode, ZYName, isStop, OrderID) VALUES ('01', '教师', 'n', 1)");
        db::execute(
            "INSERT INTO Sys_ZY (ZYCode, ZYName, isStop, OrderID) VALUES ('02', '医生', 'n', 2)");
        db::execute("INSERT INTO Sys_ZW (ZWCode, ZWName, ZYCode, isStop) VALUES ('011', '校长', "
                    "'01', 'n')");
        TSys_JiChuZLfrm page;
        test::showAndFocus(page);
        openTab(page, "职位");
        // The position list shows only the current occupation's members; 01 has one.
        QCOMPARE(page.qryZY->rowCount(), 2);
        QCOMPARE(page.qryZW->rowCount(), 1);
        QVERIFY(page.qryZY->moveTo(1));
        QCOMPARE(page.qryZW->rowCount(), 0);
        insertInto(page, page.qryZW);
        // A new position takes the current occupation's code, 02, and isStop "n".
        QCOMPARE(page.qryZW->text("ZYCode"), QStringLiteral("02"));
        QCOMPARE(page.qryZW->text("isStop"), QStringLiteral("n"));
        page.qryZW->setValue("ZWCode", "011"); // held under the other occupation
        page.qryZW->setValue("ZWName", "主任");
        page.actSave->trigger();
        // Position codes must be unique across occupations, so 011 is refused even under 02.
        QCOMPARE(msgs.lastText(), QStringLiteral("[011]不能建立重复数据,请查证!"));
        QCOMPARE(page.qryZW->state(), DataSetState::Insert);
        // Cancelling leaves Insert before the test moves back to occupation 01.
        page.actCancel->trigger();
        QVERIFY(page.qryZY->moveTo(0));
        page.gridOfList(page.qryZY)->setFocus();
        page.actDelete->trigger();
        // Occupation 01 cannot be deleted while position 011 refers to it.
        QCOMPARE(msgs.lastText(), QStringLiteral("[01]在【职位资料】已使用,请查证!"));
    }
};

// The page is made of widgets, so the test runs with a GUI application.
QTEST_MAIN(TstDictionaryPage)
#include "tst_dictionary_page.moc"
