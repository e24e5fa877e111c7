/*
 * Drives the member screens as an operator would. These are the card-type page THY_JiChuZLfrm with
 * its rule tabs, and the member pages THY_Memberfrm, THY_JiCiCardfrm and THY_ShiDuanCardfrm with
 * their list, record tabs and query panel. Each test opens a test database, seeds card types or
 * members, fixes the rights and, where needed, the clock, then shows the page active. It then
 * triggers actions, types keys, pastes or drops text, and checks the data sets, the messages
 * caught by ScriptedMessages and the rows stored. shoot saves pictures of pages along the way.
 */
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/EditSessionMark.h"
#include "framework/pages/PageServices.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/ShowOnTabs.h"
#include "members/MembersScreens.h"
#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/pages/THY_Memberfrm.h"
#include "shell/ScreenCatalogue.h"
#include "support/GridTyping.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/QueryRefusal.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/TextDrops.h"

#include "framework/numbers/NumberEdit.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::members;
using framework::DataSet;

namespace {

// Three card types (gold with commission on the first recharge and member prices, silver with
// item-type discounts and commission on every recharge, a stopped one), their rule rows, a
// few goods and points ranges.
void seedCardTypes() {
    // Gold 01 is flagged for top-up commission and member prices, and silver 02 for item-type
    // discounts; 09 is stopped. Silver's isTopUpTc is 'x', not 'y', so the commission tab does not
    // list it.
    test::seedCardTypes({{.CardTypeCode = "01",
                          .CardTypeName = "金卡",
                          .DiscountRate = 0.8,
                          .ValidMonths = 12,
                          .isTopUpTc = "y",
                          .isItemTypeDiscount = "n",
                          .isItemPrice = "y",
                          .OrderID = 1,
                          .isStop = "n"},
                         {.CardTypeCode = "02",
                          .CardTypeName = "银卡",
                          .DiscountRate = 0.9,
                          .ValidMonths = 6,
                          .isTopUpTc = "x",
                          .isItemTypeDiscount = "y",
                          .isItemPrice = "n",
                          .OrderID = 2,
                          .isStop = "n"},
                         {.CardTypeCode = "09",
                          .CardTypeName = "旧卡",
                          .DiscountRate = 1,
                          .ValidMonths = 12,
                          .isTopUpTc = "n",
                          .isItemTypeDiscount = "n",
                          .isItemPrice = "n",
                          .OrderID = 9,
                          .isStop = "y"}});
    // Gold has two top-up gift tiers (500 and 1000) and one commission tier (1000), the amounts
    // tabsListTheirTypes expects on its tabs.
    test::seedTopUpGifts("01", {{.TopUpMoney = 500, .Rate = 0.05, .Money = 0},
                                {.TopUpMoney = 1000, .Rate = 0.1, .Money = 50}});
    test::seedTopUpCommissions("01", {{.TopUpMoney = 1000, .Rate = 0.03, .Money = 10}});
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES "
                "('01', '饮料', 1), ('02', '服务', 2)");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, OrderID) "
                "VALUES ('01', 'A001', '矿泉水', 3, 1), ('02', 'B001', '私教课', 300, 2)");
    // One drink discount for silver and one member price for gold on the personal class: the
    // single rows the discount and price tabs show for their type.
    db::execute("INSERT INTO HY_CardTypeItemTypeDiscount (CardTypeCode, ItemTypeCode, "
                "DiscountRate) VALUES ('02', '01', 0.85)");
    db::execute("INSERT INTO HY_CardTypeItemSalePrice (CardTypeCode, ItemCode, DiscountRate, "
                "Price) VALUES ('01', 'B001', 1, 260)");
    // Two point ranges and the rate rule with rate 0.5, which the points tab shows as button 1
    // checked and the text 0.5.
    db::execute("INSERT INTO HY_PointRule (XFMoney, JiFen) VALUES (100, 5), (500, 30)");
    db::execute("UPDATE sys_Parameter SET JiFenRule = '1', JiFenRate = 0.5");
}

// Members of the three kinds with staff and hobbies; one member's consultant and
// card type are missing from their tables.
void seedMembers() {
    seedCardTypes();
    // The place dictionaries come seeded; without the city row an address is made of the
    // province and the district.
    db::execute("DELETE FROM sys_ChengShi WHERE CS_Code = '1101'");
    db::execute("INSERT INTO HR_sec (secCode, secName) VALUES ('01', '会籍部')");
    db::execute("INSERT INTO HR_PersonnelType (pnlTypeCode, pnlTypeName) VALUES ('01', '员工')");
    // P001 is a consultant and P002 a trainer. C0002 below names P009, which has no row, so its
    // consultant name must come out empty.
    db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isConsultant, "
                "isTrainer) VALUES ('P001', '周顾问', '01', '01', 'y', 'n'), "
                "('P002', '吴教练', '01', '01', 'n', 'y')");
    db::execute("INSERT INTO Sys_AiHaoType (AiHaoTypeCode, AiHaoTypeName, OrderID) VALUES "
                "('01', '运动', 1), ('02', '文艺', 2)");
    db::execute("INSERT INTO Sys_AiHao (AiHaoCode, AiHaoName, AiHaoTypeCode, OrderID) VALUES "
                "('001', '游泳', '01', 1), ('002', '瑜伽', '01', 2), ('003', '篮球', '01', 3), "
                "('010', '音乐', '02', 1), ('011', '书法', '02', 2)");
    // C0001 to C0003 are kind 1, J0001 kind 2 and S0001 kind 3, so each page lists its own kind.
    // C0003 has type 77, held by no table, and the name O'Neil used by the apostrophe filter.
    test::seedMembers({{.CardCode = "C0001",
                        .ChipCode = "X0001",
                        .MemberType = "1",
                        .CardTypeCode = "01",
                        .MemberName = "张伟",
                        .CardStatus = "1",
                        .CardYuE = 1250,
                        .CardJiFen = 120,
                        .CZMoneyTotal = 2000,
                        .XFMoneyTotal = 750,
                        .JiFenTotal = 300,
                        .isOverdraft = "n",
                        .FkDate = QDate(2026, 1, 5),
                        .CardEndDate = QDate(2027, 1, 5),
                        .ConsultantPnl = "P001",
                        .TrainerPnl = "P002",
                        .Sex = "1",
                        .Birthday = QDate(1990, 1, 15),
                        .Certificate_ID = "1",
                        .IDNumber = "110101199001150012",
                        .Mobile = "13800000001",
                        .HJAddress = "北京市东城区",
                        .CreateUser = "admin",
                        .CreateDateTime = QDateTime(QDate(2026, 1, 5), QTime(9, 30))},
                       {.CardCode = "C0002",
                        .ChipCode = "X0002",
                        .MemberType = "1",
                        .CardTypeCode = "02",
                        .MemberName = "王芳",
                        .CardStatus = "2",
                        .CardYuE = 88.5,
                        .CardJiFen = 10,
                        .CZMoneyTotal = 500,
                        .XFMoneyTotal = 411.5,
                        .JiFenTotal = 20,
                        .isOverdraft = "y",
                        .FkDate = QDate(2026, 2, 1),
                        .CardEndDate = QDate(2026, 8, 1),
                        .ConsultantPnl = "P009",
                        .Sex = "2",
                        .Birthday = QDate(1985, 5, 20),
                        .Certificate_ID = "1",
                        .IDNumber = "110101198505200021",
                        .Mobile = "13800000002",
                        .HJAddress = "",
                        .CreateUser = "admin",
                        .CreateDateTime = QDateTime(QDate(2026, 2, 1), QTime(15, 0))},
                       {.CardCode = "C0003",
                        .ChipCode = "X0003",
                        .MemberType = "1",
                        .CardTypeCode = "77",
                        .MemberName = "O'Neil",
                        .CardStatus = "3",
                        .CardYuE = 0,
                        .CardJiFen = 0,
                        .CZMoneyTotal = 0,
                        .XFMoneyTotal = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .FkDate = QDate(2026, 3, 1),
                        .CardEndDate = QDate(2027, 3, 1),
                        .Sex = "1",
                        .Certificate_ID = "2",
                        .IDNumber = "E1234567",
                        .Mobile = "13800000003",
                        .HJAddress = "",
                        .CreateUser = "admin",
                        .CreateDateTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0))},
                       {.CardCode = "J0001",
                        .ChipCode = "XJ001",
                        .MemberType = "2",
                        .CardTypeCode = "01",
                        .MemberName = "李娜",
                        .CardStatus = "1",
                        .CardYuE = 300,
                        .CardTime = 20,
                        .CardJiFen = 0,
                        .CZMoneyTotal = 300,
                        .XFMoneyTotal = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .FkDate = QDate(2026, 1, 10),
                        .CardEndDate = QDate(2027, 1, 10),
                        .Sex = "2",
                        .Certificate_ID = "1",
                        .IDNumber = "",
                        .Mobile = "",
                        .HJAddress = "",
                        .CreateUser = "admin",
                        .CreateDateTime = QDateTime(QDate(2026, 1, 10), QTime(11, 0))},
                       {.CardCode = "S0001",
                        .ChipCode = "XS001",
                        .MemberType = "3",
                        .CardTypeCode = "02",
                        .MemberName = "陈静",
                        .CardStatus = "1",
                        .CardYuE = 0,
                        .CardJiFen = 0,
                        .CZMoneyTotal = 0,
                        .XFMoneyTotal = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .FkDate = QDate(2026, 2, 10),
                        .CardEndDate = QDate(2026, 5, 10),
                        .Sex = "2",
                        .Certificate_ID = "1",
                        .IDNumber = "",
                        .Mobile = "",
                        .HJAddress = "",
                        .CreateUser = "admin",
                        .CreateDateTime = QDateTime(QDate(2026, 2, 10), QTime(11, 0))}});
    // C0001's hobbies are 001 in group 01 and 011 in group 02, so group 01's list shows its first
    // item ticked and its second not.
    db::execute("INSERT INTO HY_AiHao (CardCode, AiHaoTypeCode, AiHaoCode) VALUES "
                "('C0001', '01', '001'), ('C0001', '02', '011')");
}

using test::shoot;

using test::showActive;

// Reads one field across all rows of a data set as text, in the data set's order, so tests can
// compare whole lists of codes.
QStringList column(DataSet* ds, const QString& field) {
    QStringList out;
    for (int row = 0; row < ds->rowCount(); ++row)
        out << ds->valueAt(row, ds->field(field).index()).toString();
    return out;
}

} // namespace

class TstMemberScreens : public QObject {
    Q_OBJECT

private slots:
    // registerScreens files the page factory under the action name actHYJCZL; the factory must
    // build a THY_JiChuZLfrm.
    void entryOpensThePage() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        members::registerScreens();
        const auto factory = shell::ScreenCatalogue::instance().pageFactory("actHYJCZL");
        QVERIFY(factory);
        std::unique_ptr<QWidget> page(factory(nullptr));
        QVERIFY(qobject_cast<THY_JiChuZLfrm*>(page.get()));
    }

    // Each rule tab lists the types whose own flag is 'y'; the first and the last list none.
    // With VADU_SCREENSHOTS set every tab is saved as a picture.
    void tabsListTheirTypes() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        // MainData lists all three types, the stopped 09 included.
        QCOMPARE(column(page.MainData, "CardTypeCode"), (QStringList{"01", "02", "09"}));
        QCOMPARE(column(page.qryTopUpGive, "TopUpMoney"), (QStringList{"500", "1000"}));
        QCOMPARE(page.edtJiFenRate->text(), QStringLiteral("0.5"));
        // JiFenRule '1' in sys_Parameter shows as button id 1 checked.
        QCOMPARE(page.dbGrpJiFenRule->checkedId(), 1);
        // For each tab: the type codes expected in qryCardType and the picture's name.
        const struct {
            int tab;
            QStringList types;
            const char* shot;
        } tabs[] = {{0, {}, "member-types"},
                    {1, {"01"}, "member-commission"},
                    {2, {"02"}, "member-itemtype-discount"},
                    {3, {"01"}, "member-prices"},
                    {4, {}, "member-points"}};
        for (const auto& t : tabs) {
            page.pgc->setCurrentIndex(t.tab);
            // Lets the work queued by the tab change finish before the type list is read.
            QApplication::processEvents();
            QCOMPARE(column(page.qryCardType, "CardTypeCode"), t.types);
            shoot(page, QString::fromLatin1(t.shot));
            if (t.types.isEmpty())
                continue;
            // The rule tab's list: the type name only, with its row count under it.
            framework::DataGrid* list = nullptr;
            // The tab's grid over qryCardType is picked out among the current tab's grids by its
            // data set.
            for (auto* g : page.pgc->currentWidget()->findChildren<framework::DataGrid*>())
                if (g->dataSet() == page.qryCardType)
                    list = g;
            QVERIFY(list && list->isVisible());
            QCOMPARE(list->model()->columnCount(), 1);
            QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("卡类型名称"));
            QStringList footers;
            for (auto* label : list->parentWidget()->findChildren<QLabel*>())
                footers << label->text();
            QVERIFY2(footers.contains(QStringLiteral("行数：1")), qPrintable(footers.join('|')));
        }
        // With each tab's type current, the rule data sets show that type's rows: 1000 for gold's
        // commission, drinks for silver's discount and the personal class for gold's price.
        page.pgc->setCurrentIndex(1);
        QCOMPARE(column(page.qryTopUpTc, "TopUpMoney"), (QStringList{"1000"}));
        page.pgc->setCurrentIndex(2);
        QCOMPARE(column(page.qryItemTypeDiscount, "ItemTypeName"), (QStringList{"饮料"}));
        page.pgc->setCurrentIndex(3);
        QCOMPARE(column(page.qryItemSalePrice, "ItemName"), (QStringList{"私教课"}));
    }

    // A rule row typed and not saved goes with the tab change: a complete one is stored, an
    // incomplete one is refused with its message and the tab stays.
    void ruleRowPendingThroughTabChange() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.pgc->setCurrentIndex(2);
        QApplication::processEvents();
        QCOMPARE(page.CurrentDataSet(), page.qryItemTypeDiscount);
        const int rows = page.qryItemTypeDiscount->rowCount();
        // actInset works on the current tab's data set, the discounts here.
        page.actInset->trigger();
        QCOMPARE(page.qryItemTypeDiscount->state(), framework::DataSetState::Insert);
        page.qryItemTypeDiscount->setValue("DiscountRate", 0.8);
        // Leaving the tab makes the page post the pending row. Without an item type code it is
        // refused, its message shown and the tab change undone.
        page.pgc->setCurrentIndex(3);
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入项目类型编码!"));
        QCOMPARE(page.pgc->currentIndex(), 2);
        QCOMPARE(page.qryItemTypeDiscount->state(), framework::DataSetState::Insert);
        // The row stays in the data set with its typed rate, so nothing typed is lost.
        QCOMPARE(page.qryItemTypeDiscount->rowCount(), rows + 1);
        QCOMPARE(page.qryItemTypeDiscount->value("DiscountRate").toDouble(), 0.8);
    }

    // The page's edit stays with the grid that holds it: 编辑 on a type, its rate typed, a
    // look at 充值销售提成 and back, and Ctrl+S stores the rate with one answer. Meanwhile the
    // grid and its tab carry the edit's mark, 保存 stays enabled.
    void saveFollowsTheEditAcrossTabs() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        // Focus on MainData's grid makes it the grid the page's actions work on.
        framework::DataGrid* grid = page.gridFor(page.MainData);
        grid->setFocus();
        QVERIFY(page.MainData->locate("CardTypeCode", "02"));
        page.actEdit->trigger();
        const QModelIndex rate =
            grid->model()->index(page.MainData->currentRow(), grid->columnOf("DiscountRate"));
        // typeIntoCell types into the cell's editor, and the grid is then marked as holding an
        // edit.
        QVERIFY(test::typeIntoCell(grid, rate, "0.75"));
        QVERIFY(framework::EditSessionMark::isMarked(grid));

        // On tab 1 the edit is still pending: save stays enabled, tab 0 carries the mark as its
        // icon and tab 1 has none.
        page.pgc->setCurrentIndex(1);
        QApplication::processEvents();
        QVERIFY(page.actSave->isEnabled());
        QVERIFY(!page.pgc->tabIcon(0).isNull());
        QVERIFY(page.pgc->tabIcon(1).isNull());
        page.pgc->setCurrentIndex(0);
        QApplication::processEvents();
        QVERIFY(page.actSave->isEnabled());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && page.isAncestorOf(focus));
        // Ctrl+S on whatever page widget has the focus saves the pending edit, and exactly one
        // success message is expected.
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(
            db::scalar("SELECT DiscountRate FROM HY_CardType WHERE CardTypeCode = '02'").toDouble(),
            0.75);
        // After the save the grid's mark and the tab's icon are both gone.
        QVERIFY(!framework::EditSessionMark::isMarked(grid));
        QVERIFY(page.pgc->tabIcon(0).isNull());
    }

    // With no card type marked for a rule tab there is none to own a new rule row: saving it
    // is refused naming the card type, the row stays open and nothing is stored.
    void ruleRowWithoutCardType_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("table");
        QTest::newRow("充值销售提成") << 1 << "HY_CardTypeTopUpTc";
        QTest::newRow("项目类型折扣") << 2 << "HY_CardTypeItemTypeDiscount";
        QTest::newRow("项目会员价") << 3 << "HY_CardTypeItemSalePrice";
    }
    void ruleRowWithoutCardType() {
        QFETCH(int, tab);
        QFETCH(QString, table);
        test::TestDatabase fixture;
        seedCardTypes();
        // No type keeps any rule flag, so every rule tab's type list is empty and a new rule row
        // has no owning card type.
        db::execute("UPDATE HY_CardType SET isTopUpTc = 'n', isItemTypeDiscount = 'n', "
                    "isItemPrice = 'n'");
        const int stored = db::scalar("SELECT COUNT(*) FROM " + table).toInt();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.pgc->setCurrentIndex(tab);
        QApplication::processEvents();
        framework::DataSet* rules = page.CurrentDataSet();
        QCOMPARE(rules->rowCount(), 0);
        page.actInset->trigger();
        QCOMPARE(rules->state(), framework::DataSetState::Insert);
        // Values for each rule table, complete except for the card type.
        const QVariantMap typed =
            tab == 1   ? QVariantMap{{"TopUpMoney", 500}, {"TcRate", 0.02}, {"TcMoney", 0}}
            : tab == 2 ? QVariantMap{{"ItemTypeCode", "02"}, {"DiscountRate", 0.9}}
                       : QVariantMap{{"ItemCode", "A001"}, {"Price", 2}};
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            rules->setValue(it.key(), it.value());
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择卡类型!"));
        QCOMPARE(rules->state(), framework::DataSetState::Insert);
        // The table's row count is the same as before the page opened.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM " + table).toInt(), stored);
    }

    // A new type gets its defaults; storing it without a code is refused and stays open.
    void newCardType() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.gridFor(page.MainData)->setFocus();
        page.actInset->trigger();
        QVERIFY(page.MainData->isEditing());
        // A new type starts with rate 1, 12 months, every flag 'n' and OrderID 10.
        QCOMPARE(page.MainData->value("DiscountRate").toDouble(), 1.0);
        QCOMPARE(page.MainData->value("ValidMonths").toDouble(), 12.0);
        for (const char* flag : {"isTopUpTc", "isItemTypeDiscount", "isItemPrice", "isStop"})
            QCOMPARE(page.MainData->value(flag).toString(), QStringLiteral("n"));
        QCOMPARE(page.MainData->value("OrderID").toInt(), 10);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入卡类型编码!"));
        QVERIFY(page.MainData->isEditing());
        // The code is typed with blanks around it; the row is read back below as '03', so the
        // blanks are trimmed.
        page.MainData->setValue("CardTypeCode", " 03 ");
        page.MainData->setValue("CardTypeName", "铜卡");
        // The rate cell takes a decimal point although the default is the whole number 1;
        // out of range it is refused with the page's message and opens again.
        framework::DataGrid* grid = page.gridFor(page.MainData);
        const QModelIndex rate = grid->model()->index(
            page.MainData->currentRow(), grid->dataModel()->columnOfField("DiscountRate"));
        // Opens the rate cell's editor with F2 unless one is open, replaces its text and commits
        // with Return.
        auto typeRate = [&](const QString& text) {
            grid->setCurrentIndex(rate);
            if (!grid->indexWidget(rate))
                QTest::keyClick(grid, Qt::Key_F2);
            auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(rate));
            QVERIFY(cell);
            cell->selectAll();
            QTest::keyClicks(cell, text);
            QTest::keyClick(cell, Qt::Key_Return);
            QCoreApplication::processEvents(); // the delegate commits after the key
        };
        typeRate("1.5");
        // QTRY_COMPARE waits because the refusal comes after the commit; the rate is left at 1.
        QTRY_COMPARE(msgs.lastText(), QStringLiteral("请输入0-1之间的数值!"));
        QCOMPARE(page.MainData->value("DiscountRate").toDouble(), 1.0);
        typeRate("0.9");
        QCOMPARE(page.MainData->value("DiscountRate").toDouble(), 0.9);
        page.actSave->trigger();
        QVERIFY(!page.MainData->isEditing());
        QCOMPARE(
            db::scalar("SELECT DiscountRate FROM HY_CardType WHERE CardTypeCode = '03'").toDouble(),
            0.9);
    }

    // Deleting a type in use names the first table that holds it and keeps the type.
    void deleteInUse() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs(true);
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.gridFor(page.MainData)->setFocus();
        QVERIFY(page.MainData->locate("CardTypeCode", "01"));
        page.actDelete->trigger();
        // Type 01 has top-up gift rows, so the delete names that table and keeps the type. Type 09
        // is used nowhere and is deleted.
        QCOMPARE(msgs.lastText(), QStringLiteral("[01]在【卡类型充值赠送资料】已使用,请查证!"));
        QVERIFY(db::exists("SELECT CardTypeCode FROM HY_CardType WHERE CardTypeCode = '01'"));
        QVERIFY(page.MainData->locate("CardTypeCode", "09"));
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT CardTypeCode FROM HY_CardType WHERE CardTypeCode = '09'"));
    }

    // The points rule: a rate that is not a number changes nothing.
    void pointsRuleSave() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.pgc->setCurrentIndex(4);
        // A rate of abc is refused with a message, and the stored rate stays 0.5.
        page.edtJiFenRate->setText("abc");
        page.btnSave->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存失败,请输入有效的值!"));
        QCOMPARE(db::scalar("SELECT JiFenRate FROM sys_Parameter").toDouble(), 0.5);
        // Button 0 is stored as JiFenRule '0', together with the rate 2.
        page.dbGrpJiFenRule->button(0)->setChecked(true);
        page.edtJiFenRate->setText("2");
        page.btnSave->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT JiFenRule FROM sys_Parameter").toString(), QStringLiteral("0"));
        QCOMPARE(db::scalar("SELECT JiFenRate FROM sys_Parameter").toDouble(), 2.0);
    }

    // An emptied amount of a tier (积分规则, 充值销售提成, 充值赠送) is refused by its caption,
    // the same on both engines, never with the database's own error.
    void emptiedTierAmountIsRequired_data() {
        // Each row names a data set by object name and the message expected when its amount is
        // emptied.
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("message");
        QTest::newRow("积分规则") << "qryPointRule"
                                  << "[消费金额]不能为空!";
        QTest::newRow("充值销售提成") << "qryTopUpTc"
                                      << "[充值金额]不能为空!";
        QTest::newRow("充值赠送") << "qryTopUpGive"
                                  << "[充值金额区间]不能为空!";
    }
    void emptiedTierAmountIsRequired() {
        QFETCH(QString, dataSet);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        DataSet* ds = page.findChild<DataSet*>(dataSet);
        QVERIFY(ds);
        // Each grid over the data set is brought to the front through its tabs before the insert.
        for (framework::DataGrid* grid : page.findChildren<framework::DataGrid*>())
            if (grid->dataSet() == ds)
                framework::showOnTabs(grid);
        QApplication::processEvents();
        // A commission row needs a card type to own it, so at least one type must be listed.
        if (ds == page.qryTopUpTc)
            QVERIFY(page.qryCardType->rowCount() > 0);
        for (framework::DataGrid* grid : page.findChildren<framework::DataGrid*>())
            if (grid->dataSet() == ds)
                grid->setFocus();
        page.actInset->trigger();
        QCOMPARE(ds->state(), framework::DataSetState::Insert);
        const QString amount = ds == page.qryPointRule ? "XFMoney" : "TopUpMoney";
        // The other required value is set first, so the only fault left is the emptied amount. For
        // the points rule that is JiFen; for the tiers the amount itself is set and then cleared.
        ds->setValue(ds == page.qryPointRule ? "JiFen" : amount, 10);
        ds->setValue(amount, QVariant());
        // post fails and lastError holds the text built from the caption.
        QVERIFY(!ds->post());
        QCOMPARE(ds->lastError(), message);
    }

    // The view lists every member of the kind with the names of its codes; missing lookups
    // give empty names, never a missing row.
    void memberListAndView() {
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        // The page takes the member kind and its caption; kind 1 lists C0001 to C0003.
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        QCOMPARE(column(page.MainData, "CardCode"), (QStringList{"C0001", "C0002", "C0003"}));
        // C0002's consultant P009 and C0003's type 77 have no rows, yet both members are listed,
        // with empty names.
        QCOMPARE(column(page.MainData, "ConsultantPame"), (QStringList{"周顾问", "", ""}));
        QCOMPARE(column(page.MainData, "TrainerPname"), (QStringList{"吴教练", "", ""}));
        QCOMPARE(column(page.MainData, "CardStatusName"), (QStringList{"正常", "冻结", "挂失"}));
        QCOMPARE(column(page.MainData, "CardTypeName"), (QStringList{"金卡", "银卡", ""}));
        QCOMPARE(column(page.MainData, "SexName"), (QStringList{"男", "女", "男"}));
        // The grid shows the listed columns in the listed order.
        const auto* grid = page.findChild<framework::DataGrid*>("DataGridDBTableView2");
        QVERIFY(grid);
        QStringList headers;
        // Only the first six headers are compared.
        for (int c = 0; c < 6; ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"会员卡号", "卡状态", "姓名", "性别", "卡类型", "卡余额"}));
        shoot(page, "member-list");
        page.MainData->locate("CardCode", "C0001");
        // showRecord opens the record panel for the current member; its four tabs are pictured in
        // turn.
        page.showRecord();
        const char* shots[] = {"member-basic", "member-detail", "member-photo",
                               "member-fingerprint"};
        for (int tab = 0; tab < 4; ++tab) {
            page.recordTabs()->setCurrentIndex(tab);
            QApplication::processEvents();
            shoot(page, shots[tab]);
        }
        // The member's hobbies are ticked on their group's tab, and stay as they are while
        // the member is only shown.
        auto* sport = page.findChild<QListWidget*>("ckLst01");
        QVERIFY(sport);
        QCOMPARE(sport->item(0)->checkState(), Qt::Checked);
        QCOMPARE(sport->item(1)->checkState(), Qt::Unchecked);
        // While the member is only shown, the hobby list is disabled.
        QVERIFY(!sport->isEnabled());
        // btnBackClick hides the record panel again.
        page.btnBackClick();
        QVERIFY(!page.recordPanel()->isVisible());
        // The count-card and period-card pages list only kinds 2 and 3.
        THY_JiCiCardfrm counts;
        QVERIFY(showActive(counts));
        QCOMPARE(column(counts.MainData, "CardCode"), (QStringList{"J0001"}));
        THY_ShiDuanCardfrm periods;
        QVERIFY(showActive(periods));
        QCOMPARE(column(periods.MainData, "CardCode"), (QStringList{"S0001"}));
    }

    // A right click on a hobby list, also while the member is only shown and the list is
    // disabled, offers the page's grid menu by its rights; 导出到 Txt writes the list's
    // hobbies with their ticks.
    void hobbyListOffersTheExportMenu_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("items");
        const QStringList exports{"导出到 Html...", "导出到 Excle...", "导出到 Xml...",
                                  "导出到 Txt..."};
        // clang-format off
        QTest::newRow("export") << "111111111110" << exports;
        QTest::newRow("export and print") << "111111111111" << exports + QStringList{"打印表格..", "预览表格..."};
        QTest::newRow("neither") << "111111111100" << QStringList();
        // clang-format on
    }
    void hobbyListOffersTheExportMenu() {
        QFETCH(QString, rights);
        QFETCH(QStringList, items);
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights given(rights);
        ScriptedMessages msgs;
        QTemporaryDir dir;
        // The save-file chooser is replaced so the export writes into a temporary directory
        // without a dialog. The guard puts the previous chooser back when the test ends, also
        // after a failed check.
        const framework::SaveFileChooser previous = framework::setSaveFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&) {
                return dir.filePath(QStringLiteral("hobbies"));
            });
        auto restore = qScopeGuard([&] { framework::setSaveFileChooser(previous); });
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        page.MainData->locate("CardCode", "C0001");
        page.showRecord();
        page.recordTabs()->setCurrentIndex(1);
        auto* sport = page.findChild<QListWidget*>("ckLst01");
        QVERIFY(sport);
        QVERIFY(!sport->isEnabled());

        QStringList offered;
        bool shown = false;
        // Bound to the page, so that a menu never shown leaves no call behind the test.
        QTimer::singleShot(0, &page, [&] {
            // Runs once the context menu is open. It collects every entry, opening submenus,
            // triggers the Txt export if offered, and closes the menu so sendEvent returns.
            // Without a popup it does nothing.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            QAction* txt = nullptr;
            for (QAction* a : menu->actions()) {
                const QList<QAction*> subs = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
                for (QAction* sub : subs) {
                    offered << sub->text();
                    if (sub->text() == QStringLiteral("导出到 Txt..."))
                        txt = sub;
                }
            }
            if (txt)
                txt->trigger();
            menu->close();
        });
        const QPoint at = sport->viewport()->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, sport->viewport()->mapToGlobal(at));
        QApplication::sendEvent(sport->viewport(), &click);
        QCOMPARE(shown, !items.isEmpty());
        QCOMPARE(offered, items);
        // The chooser returned "hobbies" and the file is found as hobbies.txt, so the export adds
        // the extension.
        QFile file(dir.filePath(QStringLiteral("hobbies.txt")));
        QCOMPARE(file.exists(), !items.isEmpty());
        if (items.isEmpty())
            return;
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("运动")), qPrintable(text));
        // C0001 has 游泳 ticked, not 瑜伽.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("游泳\\W*y"))), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("瑜伽\\W*n"))), qPrintable(text));
        // The export shows no message.
        QVERIFY(msgs.shown().empty());
    }

    // The query panel's filters narrow the list; 清空条件 empties them again.
    void queryPanel_data() {
        // Each row names the filter set and the cards expected. Every row ends by clearing the
        // panel and expecting all three cards again.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("cards");
        // clang-format off
        QTest::newRow("none") << "none" << QStringList{"C0001", "C0002", "C0003"};
        // O'N is a name prefix, and only O'Neil matches it.
        QTest::newRow("name prefix with apostrophe") << "name" << QStringList{"C0003"};
        // An upper bound of 100 keeps the balances 88.5 and 0.
        QTest::newRow("balance upper bound 100") << "balance" << QStringList{"C0002", "C0003"};
        // 1,00 is no plain number: the bound is named in a message and the list is read without
        // it.
        QTest::newRow("balance bound refused as typed") << "refused" << QStringList{"C0001", "C0002", "C0003"};
        // Index 10 of the zodiac list selects the code '10'; no seeded member has SX set.
        QTest::newRow("rooster zodiac") << "sx" << QStringList{};
        // Index 2 of the sex list keeps C0002, whose Sex is '2'.
        QTest::newRow("women") << "sex" << QStringList{"C0002"};
        // 20 Dec to 20 Jan crosses the year end; only C0001's 15 Jan falls inside.
        QTest::newRow("birthday across the new year") << "wrap" << QStringList{"C0001"};
        // Issued within January: C0001. J0001, also issued in January, is kind 2 and not on this
        // page.
        QTest::newRow("issued in January") << "issued" << QStringList{"C0001"};
        // clang-format on
    }
    void queryPanel() {
        QFETCH(QString, filter);
        QFETCH(QStringList, cards);
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        MemberQueryPanel* panel = page.queryPanel();
        if (filter == "name")
            panel->textEdit("MemberName")->setText("O'N");
        else if (filter == "balance")
            panel->upperBound("CardYuE")->setValue(100);
        else if (filter == "refused")
            panel->upperBound("CardYuE")->setText("1,00");
        else if (filter == "sx")
            panel->listBox("SX")->setCurrentIndex(10);
        else if (filter == "sex")
            panel->listBox("Sex")->setCurrentIndex(2);
        else if (filter == "wrap") {
            // dateTick and dateEdit take false for the lower end and true for the upper; each end
            // counts only with its tick set.
            panel->dateTick("Birthday", false)->setChecked(true);
            panel->dateEdit("Birthday", false)->setDate(QDate(2000, 12, 20));
            panel->dateTick("Birthday", true)->setChecked(true);
            panel->dateEdit("Birthday", true)->setDate(QDate(2001, 1, 20));
        } else if (filter == "issued") {
            panel->dateTick("FkDate", false)->setChecked(true);
            panel->dateEdit("FkDate", false)->setDate(QDate(2026, 1, 1));
            panel->dateTick("FkDate", true)->setChecked(true);
            panel->dateEdit("FkDate", true)->setDate(QDate(2026, 1, 31));
        }
        if (filter == "name") {
            page.actQuery->trigger();
            QTest::qWait(500); // the panel slides in
            shoot(page, "member-query");
        }
        ScriptedMessages msgs;
        // actOKExecute reads the list again with the panel's filters.
        page.actOKExecute();
        QCOMPARE(column(page.MainData, "CardCode"), cards);
        // A bound that is no plain number is named instead of being read as no bound.
        QCOMPARE(msgs.lastText(),
                 filter == "refused"
                     ? QStringLiteral("[卡余额]中输入的[1,00]不是有效的数值,请重新输入!")
                     : QString());
        panel->clear();
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 3);
    }

    // A date refused in the query panel stands after 取消: the list read again after 保存 on
    // 储值卡会员 and after 删除 on 计次卡会员 tells the refusal with the panel shown and keeps
    // out the members the criterion kept out.
    void refusedQueryDateStandsAfterSaveAndDelete() {
        test::TestDatabase fixture;
        seedMembers();
        // J0002 is kind 2 and issued in March, so it is the card the lower date keeps on the
        // count-card page.
        test::seedMember({.CardCode = "J0002",
                          .MemberType = "2",
                          .MemberName = "计次二",
                          .CardStatus = "1",
                          .FkDate = QDate(2026, 3, 1),
                          .Mobile = "13800000009"});
        test::FixedRights rights;
        ScriptedMessages msgs;
        struct Step {
            QString kind, caption, from, kept;
            QStringList keptOut;
        };
        // Per page: kind, caption, the lower issue date, the card it keeps and the cards it keeps
        // out.
        for (const Step& step : {Step{"1", "储值卡会员", "2026-02-15", "C0003", {"C0001", "C0002"}},
                                 Step{"2", "计次卡会员", "2026-02-15", "J0002", {"J0001"}}}) {
            THY_Memberfrm page(step.kind, step.caption);
            QVERIFY(showActive(page));
            MemberQueryPanel* panel = page.queryPanel();
            panel->dateTick("FkDate", false)->setChecked(true);
            panel->dateEdit("FkDate", false)->setDate(QDate::fromString(step.from, Qt::ISODate));
            page.actOKExecute();
            QCOMPARE(column(page.MainData, "CardCode"), QStringList{step.kept});

            msgs.clear();
            // refuseQueryDate leaves a refused date in the panel and cancels. The refusal is shown
            // and the panel hidden, while the list still holds the kept card.
            const QString refusal = test::refuseQueryDate(page, panel->dateEdit("FkDate", false));
            QVERIFY(msgs.texts().contains(refusal));
            QVERIFY(page.pnlGongYChaX->isHidden());
            QVERIFY(page.MainData->locate("CardCode", step.kept));
            msgs.clear();
            if (step.kind == "1") {
                // The save reads the list again: the refusal comes first, then the save's own
                // message.
                page.actEdit->trigger();
                page.actSave->trigger();
                QCOMPARE(msgs.texts(),
                         (QStringList{refusal, QStringLiteral("保存成功,会员卡号:C0003")}));
            } else {
                // The delete asks first and deletes J0002; reading the list again then tells the
                // refusal.
                page.actDelete->trigger();
                QCOMPARE(msgs.texts(),
                         (QStringList{QStringLiteral("您确定需要删除此会员所有的相关数据吗？"),
                                      refusal}));
                QVERIFY(!db::scalar("SELECT 1 FROM HY_Member WHERE CardCode = 'J0002'").isValid());
            }
            // The panel is shown again, and the earlier criterion still keeps the other cards out.
            QVERIFY2(!page.pnlGongYChaX->isHidden(), qPrintable(step.caption));
            for (const QString& out : step.keptOut)
                QVERIFY2(!column(page.MainData, "CardCode").contains(out),
                         qPrintable(step.caption + ": " + out + " listed"));
        }
    }

    // A height the measure's rule refuses stops the save with the rule's message on the
    // detail tab: the valid prefix typed on the way ("1000") is not saved in its place.
    void refusedMeasureStopsTheSave() {
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        page.actInset->trigger();
        page.MainData->setValue("MemberName", "赵六");
        page.MainData->setValue("ChipCode", "X0009");
        page.MainData->setValue("CardCode", "C0009");
        page.MainData->setValue("CardTypeCode", "01");
        page.MainData->setValue("CardEndDate", QDate(2027, 3, 1));
        QLineEdit* height = page.editOf("SG");
        // The typing passes through 1000, which the rule accepts, before reaching 1000.5, which it
        // refuses.
        QTest::keyClicks(height, "1000.5");
        page.actSave->trigger();
        QVERIFY(msgs.lastText().contains(QStringLiteral("身高(cm)")));
        QVERIFY(page.MainData->isEditing());
        // The save ends on tab 1, where the height edit is.
        QCOMPARE(page.recordTabs()->currentIndex(), 1);
        QVERIFY(!db::exists("SELECT CardCode FROM HY_Member WHERE CardCode = 'C0009'"));
        height->clear();
        // 1000 alone is accepted and stored.
        QTest::keyClicks(height, "1000");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0009"));
        QCOMPARE(db::scalar("SELECT SG FROM HY_Member WHERE CardCode = 'C0009'").toDouble(),
                 1000.0);
    }

    // A refused 有效日期 left on 基本信息 stays the page's when 详细信息 is in front: 保存 tells
    // it on its own tab and stores nothing, and the page holds work for the close and the exit.
    void refusedEndDateOnAnotherTabStopsTheSave() {
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        QVERIFY(page.MainData->locate("CardCode", "C0001"));
        page.actEdit->trigger();
        auto* end = page.findChild<framework::EntryDateEdit*>("edtCardEndDate");
        QVERIFY(end);
        end->setFocus();
        end->selectAll();
        // February has no 30th, so the box refuses this text on Return.
        QTest::keyClicks(end, "20290230");
        QTest::keyClick(end, Qt::Key_Return);
        const QString refusal = QStringLiteral("[20290230]不是有效的日期,请重新输入!");
        QCOMPARE(msgs.lastText(), refusal);
        page.recordTabs()->setCurrentIndex(1);
        // With tab 1 in front, the end-date box is hidden.
        QVERIFY(!end->isVisible());
        msgs.clear();
        page.actSave->trigger();
        // The save repeats that single refusal and brings tab 0 back; C0001's end date stays as
        // seeded.
        QCOMPARE(msgs.texts(), QStringList{refusal});
        QCOMPARE(page.recordTabs()->currentIndex(), 0);
        QCOMPARE(
            db::readDate(db::scalar("SELECT CardEndDate FROM HY_Member WHERE CardCode = 'C0001'")),
            QDate(2027, 1, 5));
        page.recordTabs()->setCurrentIndex(1);
        QVERIFY(page.hasUnsavedWork());
    }

    // A member added on the page: defaults, identity-card decoding, a refused save that keeps
    // the input, then the save with a hobby and a password.
    void addMemberOnThePage() {
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        const QDateTime now(QDate(2026, 3, 5), QTime(9, 30));
        // FixedClock sets the program clock while it lives, so the new row's times compare exactly
        // with now.
        FixedClock clock(now);
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        page.actInset->trigger();
        QVERIFY(page.MainData->state() == framework::DataSetState::Insert);
        // The new row's times come from the program clock; the add is in the operation log.
        QCOMPARE(db::readDateTime(page.MainData->value("CreateDateTime")), now);
        QCOMPARE(db::readDate(page.MainData->value("FkDate")), now.date());
        // Opening the add writes DO_TH '3' under the page caption.
        QCOMPARE(db::scalar("SELECT DO_TH FROM SYS_LOG WHERE MA_NM = '储值卡会员'").toString(),
                 QStringLiteral("3"));
        QCOMPARE(page.MainData->text("MemberType"), QStringLiteral("1"));
        QCOMPARE(page.MainData->text("Country_ID"), QStringLiteral("CN"));
        QCOMPARE(page.MainData->text("CardStatus"), QStringLiteral("1"));
        page.MainData->setValue("MemberName", "赵六");
        page.MainData->setValue("IDNumber", "110101199301150034");
        // decodeIdNumber fills the birthday, SX, XZ and the place codes from the number. SF_Code
        // is its first two digits and QY_Code its first six.
        page.decodeIdNumber();
        QCOMPARE(db::readDate(page.MainData->value("Birthday")), QDate(1993, 1, 15));
        QCOMPARE(page.MainData->text("SX"), QStringLiteral("10"));
        QCOMPARE(page.MainData->text("XZ"), QStringLiteral("10"));
        // Province and district found, no city row: the address is made of the parts found.
        QCOMPARE(page.MainData->text("HJAddress"), QStringLiteral("北京市东城区"));
        QCOMPARE(page.MainData->text("SF_Code"), QStringLiteral("11"));
        // CS_Code stays empty because seedMembers removed the city row.
        QVERIFY(page.MainData->text("CS_Code").isEmpty());
        QCOMPARE(page.MainData->text("QY_Code"), QStringLiteral("110101"));
        // X0001 is C0001's chip, so this save is refused on the chip.
        page.MainData->setValue("ChipCode", "X0001");
        page.MainData->setValue("CardCode", "C0009");
        page.MainData->setValue("CardTypeCode", "01");
        page.MainData->setValue("CardEndDate", QDate(2027, 3, 1));
        // The refusal sends the operator back to the refused field on the first tab.
        page.recordTabs()->setCurrentIndex(1);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("卡芯号已存在,请重新输入!"));
        QCOMPARE(page.recordTabs()->currentIndex(), 0);
        // The focus lands on the chip's edit, and the typed name is kept.
        QCOMPARE(QApplication::focusWidget(), page.editOf("ChipCode"));
        QVERIFY(page.MainData->isEditing());
        QCOMPARE(page.MainData->text("MemberName"), QStringLiteral("赵六"));
        page.MainData->setValue("ChipCode", "X0009");
        page.editOf("MemberName")->setFocus();
        // The password goes into edtPwd, apart from MainData.
        page.edtPwd->setText("2468");
        auto* arts = page.findChild<QListWidget*>("ckLst02");
        QVERIFY(arts->isEnabled());
        // Item 0 of group 02's list is hobby 010, stored below.
        arts->item(0)->setCheckState(Qt::Checked);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0009"));
        QVERIFY(!page.MainData->isEditing());
        QCOMPARE(page.MainData->text("CardCode"), QStringLiteral("C0009"));
        QCOMPARE(db::scalar("SELECT AiHaoCode FROM HY_AiHao WHERE CardCode = 'C0009'").toString(),
                 QStringLiteral("010"));
        QVERIFY(db::exists("SELECT CardCode FROM HY_Photo WHERE CardCode = 'C0009'"));
        // The stored password differs from the typed text.
        QVERIFY(db::scalar("SELECT CardPwd FROM HY_Member WHERE CardCode = 'C0009'").toString() !=
                "2468");
        // Editing is logged too; going back cancels the edit only while cancel is offered.
        page.actEdit->trigger();
        QVERIFY(page.MainData->isEditing());
        // One edit so far, logged with DO_TH '4'.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '储值卡会员' AND "
                            "DO_TH = '4'")
                     .toInt(),
                 1);
        // With Cancel hidden, going back leaves the edit open; shown again, it ends the edit.
        page.setActionVisible(framework::TBasePage_frm::Cancel, false);
        page.btnBackClick();
        QVERIFY(page.MainData->isEditing());
        page.setActionVisible(framework::TBasePage_frm::Cancel, true);
        page.btnBackClick();
        QVERIFY(!page.MainData->isEditing());
    }

    // 卡类型 takes a typed code as a pick from its picker's list: Tab, Enter or Ctrl+S looks it
    // up (the name follows), a code not in the list (unknown or stopped) is refused, kept for
    // mending, and the save meets it again.
    void cardTypeTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave"); // the key that leaves the box, 0: Ctrl+S at once
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("known, Tab") << "02" << int(Qt::Key_Tab) << "";
        QTest::newRow("known, Enter") << "02" << int(Qt::Key_Return) << "";
        QTest::newRow("known, Ctrl+S at once") << "02" << 0 << "";
        QTest::newRow("unknown, Tab") << "77" << int(Qt::Key_Tab) << "[77]不存在,请查证!";
        QTest::newRow("unknown, Enter") << "77" << int(Qt::Key_Return) << "[77]不存在,请查证!";
        QTest::newRow("unknown, Ctrl+S at once") << "77" << 0 << "[77]不存在,请查证!";
        QTest::newRow("stopped") << "09" << 0 << "[09]不存在,请查证!";
        // clang-format on
    }
    void cardTypeTyped() {
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        QVERIFY(page.MainData->locate("CardCode", "C0001"));
        page.actEdit->trigger();
        QLineEdit* code = page.editOf("CardTypeCode");
        QVERIFY(!code->isReadOnly());
        code->setFocus();
        // Ctrl+A selects the old code so the typed code replaces it.
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code, typed);
        QCOMPARE(code->text(), typed);
        if (leave) {
            QTest::keyClick(code, Qt::Key(leave));
            // Leaving the box looks the code up. A known code shows nothing and fills the name; an
            // unknown one shows its refusal once.
            QCOMPARE(msgs.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
            if (refusal.isEmpty())
                QCOMPARE(page.MainData->text("CardTypeName"), QStringLiteral("银卡"));
        }
        msgs.clear();
        // Ctrl+S goes to whatever has the focus; for a refused code the save checks it again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        const QString stored =
            db::scalar("SELECT CardTypeCode FROM HY_Member WHERE CardCode = 'C0001'").toString();
        if (refusal.isEmpty()) {
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0001"));
            QCOMPARE(stored, typed);
            QCOMPARE(page.MainData->text("CardTypeName"), QStringLiteral("银卡"));
        } else {
            // Refused: the same single message, the stored type stays 01, and the edit stays open
            // with the typed code and the focus on it.
            QCOMPARE(msgs.texts(), QStringList{refusal});
            QCOMPARE(stored, QStringLiteral("01"));
            QVERIFY(page.MainData->isEditing());
            QCOMPARE(code->text(), typed);
            QCOMPARE(QApplication::focusWidget(), code);
        }
    }

    // The password takes typing only while the member is added or edited (a key typed while
    // browsing is not taken and lost); typed then, Ctrl+S stores its hash.
    void passwordTyped() {
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        QVERIFY(page.MainData->locate("CardCode", "C0001"));
        page.showRecord();
        page.edtPwd->setFocus();
        QTest::keyClicks(page.edtPwd, "1357");
        // Outside an edit the box is read-only and keeps no typed text.
        QVERIFY(page.edtPwd->isReadOnly());
        QVERIFY(page.edtPwd->text().isEmpty());
        QVERIFY(!page.MainData->isEditing());
        page.actEdit->trigger();
        QVERIFY(!page.edtPwd->isReadOnly());
        page.edtPwd->setFocus();
        QTest::keyClicks(page.edtPwd, "1357");
        // Ctrl+S from the password box saves; afterwards the box is emptied and read-only again.
        QTest::keyClick(page.edtPwd, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0001"));
        QVERIFY(db::PasswordHash::verify(
            "1357", db::scalar("SELECT CardPwd FROM HY_Member WHERE CardCode = 'C0001'")));
        QVERIFY(page.edtPwd->text().isEmpty());
        QVERIFY(page.edtPwd->isReadOnly());
    }

    // The record at the keyboard: amounts with two decimals (0.00 on a new card), the
    // registration time in full; a dictionary row added elsewhere is offered when the list
    // drops down; Esc closes that list, not the page; the end date's calendar opens at today's
    // month while empty, and a typed end date (even a day typed short) reaches the save.
    // A date pasted over the whole text of 出生日期 is read by the same table as one typed:
    // a whole date is stored as pasted (before, the box kept the old day: 2023-02-15 with
    // "保存成功"); a date without its day is refused and kept, and nothing is stored. A date
    // dropped onto the emptied box while 手机号码 has the focus is read the same by the save
    // (before, the save stored NULL with "保存成功").
    void pastedBirthdayIsStored_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QDate>("stored"); // invalid: refused
        // Each text is tried twice: pasted with Ctrl+V over the selected text, and dropped onto
        // the emptied box while the mobile edit keeps the focus.
        for (const bool dropped : {false, true}) {
            const char* way = dropped ? "dropped" : "pasted";
            QTest::addRow("%s, dashes", way) << dropped << "2023-02-08" << QDate(2023, 2, 8);
            QTest::addRow("%s, blanks around", way)
                << dropped << " 2023-02-08 " << QDate(2023, 2, 8);
            QTest::addRow("%s, eight digits", way) << dropped << "20230208" << QDate(2023, 2, 8);
            // Without a day the expected date is invalid, meaning the save is refused.
            QTest::addRow("%s, no day", way) << dropped << "2023-02" << QDate();
        }
    }
    void pastedBirthdayIsStored() {
        QFETCH(bool, dropped);
        QFETCH(QString, pasted);
        QFETCH(QDate, stored);
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        QVERIFY(page.MainData->locate("CardCode", "C0001"));
        page.actEdit->trigger();
        auto* birthday = qobject_cast<framework::EntryDateEdit*>(page.editOf("Birthday"));
        QVERIFY(birthday);
        // C0001's seeded birthday shows as 1990-01-15 before any change.
        QCOMPARE(birthday->text(), QStringLiteral("1990-01-15"));
        birthday->setFocus();
        QTest::keyClick(birthday, Qt::Key_A, Qt::ControlModifier);
        if (dropped) {
            QTest::keyClick(birthday, Qt::Key_Delete);
            QWidget* mobile = page.editOf("Mobile");
            mobile->setFocus(Qt::MouseFocusReason);
            QVERIFY(mobile->hasFocus());
            QVERIFY(test::dropText(birthday, pasted));
            // The drop must not take the focus away from the mobile edit.
            QVERIFY(mobile->hasFocus());
        } else {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(birthday, Qt::Key_V, Qt::ControlModifier);
        }
        // The box shows the text exactly as pasted or dropped, blanks included.
        QCOMPARE(birthday->text(), pasted);
        msgs.clear();
        page.actSave->trigger();
        const QDate now =
            db::readDate(db::scalar("SELECT Birthday FROM HY_Member WHERE CardCode = 'C0001'"));
        if (stored.isValid()) {
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0001"));
            QCOMPARE(now, stored);
            return;
        }
        // refusedDateText gives the framework's refusal for the text. It is the only message, the
        // box keeps the text and the stored birthday is unchanged.
        QCOMPARE(msgs.texts(), QStringList{framework::refusedDateText(pasted)});
        QCOMPARE(birthday->text(), pasted);
        QVERIFY(page.MainData->isEditing());
        QCOMPARE(now, QDate(1990, 1, 15));
    }

    void recordAtTheKeyboard() {
        test::TestDatabase fixture;
        seedMembers();
        test::FixedRights rights;
        ScriptedMessages msgs;
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        // The grid column of CardJiFen must exist, and its first row shows C0001's points.
        const int pointsColumn = page.listGrid()->dataModel()->columnOfField("CardJiFen");
        QVERIFY(pointsColumn >= 0);
        // Points show as points: no cents.
        QCOMPARE(page.listGrid()->model()->index(0, pointsColumn).data().toString(),
                 QStringLiteral("120"));
        page.MainData->locate("CardCode", "C0001");
        QCOMPARE(page.editOf("CardJiFen")->text(), QStringLiteral("120"));
        QCOMPARE(page.editOf("CreateDateTime")->text(), QStringLiteral("2026-01-05 09:30"));

        page.actInset->trigger();
        // A new card shows 0.00 for money and 0 for points. The registration time from the clock
        // fills its edit with the cursor at the start.
        QCOMPARE(page.editOf("CardYuE")->text(), QStringLiteral("0.00"));
        QCOMPARE(page.editOf("CardJiFen")->text(), QStringLiteral("0"));
        QCOMPARE(page.editOf("CreateDateTime")->text(), QStringLiteral("2026-03-05 09:30"));
        QCOMPARE(page.editOf("CreateDateTime")->cursorPosition(), 0);

        // A row added to sys_MinZu after the page opened is missing from the combo box until its
        // list drops down.
        db::execute("INSERT INTO sys_MinZu (MZ_Code, MZ_Name, OrderID) VALUES ('99', '新族', 99)");
        auto* peoples = page.findChild<QComboBox*>("cbbMZ_Code");
        QVERIFY(peoples);
        QCOMPARE(peoples->findData(QStringLiteral("99")), -1);
        peoples->setFocus();
        peoples->showPopup();
        QVERIFY(peoples->findData(QStringLiteral("99")) >= 0);
        // Escape closes only the popup; the page stays and the add stays open.
        QTest::keyClick(peoples->view(), Qt::Key_Escape);
        QVERIFY(!peoples->view()->isVisible());
        QVERIFY(page.isVisible());
        QVERIFY(page.MainData->isEditing());

        auto* end = page.findChild<framework::EntryDateEdit*>("edtCardEndDate");
        QVERIFY(end);
        // A click 6 pixels from the right edge hits the box's button and opens the calendar. With
        // no date set it shows the clock's month, March 2026.
        QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(end->width() - 6, end->height() / 2));
        QVERIFY(end->calendarWidget()->isVisible());
        QCOMPARE(end->calendarWidget()->yearShown(), 2026);
        QCOMPARE(end->calendarWidget()->monthShown(), 3);
        QTest::keyClick(end->calendarWidget(), Qt::Key_Escape);
        QVERIFY(page.isVisible());
        // Closing the calendar with Escape leaves the end date null.
        QVERIFY(page.MainData->isNull("CardEndDate"));

        page.MainData->setValue("MemberName", "钱七");
        page.MainData->setValue("ChipCode", "X0010");
        page.MainData->setValue("CardCode", "C0010");
        page.MainData->setValue("CardTypeCode", "02");
        end->setFocus();
        // Typed keys reach MainData while they are typed, without leaving the box.
        QTest::keyClicks(end, "2027-12-31");
        QCOMPARE(db::readDate(page.MainData->value("CardEndDate")), QDate(2027, 12, 31));
        end->setDate(end->minimumDate()); // emptied again, then typed with a short day
        end->setFocus();
        // A one-digit month and day are accepted, and the save stores 2027-06-03.
        QTest::keyClicks(end, "2027-6-3");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0010"));
        QCOMPARE(db::readDate(db::scalar("SELECT CardEndDate FROM HY_Member WHERE CardCode = "
                                         "'C0010'")),
                 QDate(2027, 6, 3));
    }
};

QTEST_MAIN(TstMemberScreens)
#include "tst_member_screens.moc"
