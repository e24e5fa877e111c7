/*
 * Tests the price-rule page TSP_PriceRulefrm against a fresh test database in each test. Every
 * test seeds goods, grants all rights, scripts message boxes and shows the page. Most tests also
 * seed rule 01's detail rows. A test drives the page through its actions as a user would (insert,
 * edit, save, cancel, delete), then checks the last message, the dataset state or table contents.
 * Data-driven slots pair with _data tables whose rows give the typed values and the expected
 * message. Before triggering an action, each test focuses the grid of the dataset it means to act
 * on.
 */
#include "GoodsFixtures.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "stock/GoodsPricing.h"
#include "stock/pricing/TSP_PriceRulefrm.h"
#include "support/TestDatabase.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::stock;
using framework::DataSet;
using framework::DataSetState;

namespace {

// Gives rule 01 one row in each detail table: a slot from 08:00 to 18:00 at 60, an hour band
// starting and ending at 1 at 50, and a remainder row turning 15 remaining minutes into 30. The
// duplicate rows in detailChecks (start 08:00, hour 1, remainder 15) collide with these.
void seedRuleDetails() {
    db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime, Price1) "
                "VALUES ('01', '08:00', '18:00', 60)");
    db::execute("INSERT INTO Sp_PriceRuleOfHour (PriceRuleCode, StartHour, EndHour, Price1) "
                "VALUES ('01', 1, 1, 50)");
    db::execute("INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) "
                "VALUES ('01', 15, 30)");
}

} // namespace

class TstPriceRules : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a code, a name, a charging mode, a remainder mode, minimum and maximum
    // amounts, and the expected last message. For the charging mode, "1" means slots, "2" means
    // hours and empty means none is clicked. For the remainder mode, "1" means actual minutes and
    // "2" means the remainder table. The rows are ordered along the checks: code, name, mode,
    // signs of the amounts, minimum against maximum, remainder mode, then the duplicate code.
    void ruleChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("minuteMode");
        QTest::addColumn<QVariant>("lower");
        QTest::addColumn<QVariant>("high");
        QTest::addColumn<QString>("message");
        // A null QVariant, used where both amounts are left empty.
        const QVariant none;
        // clang-format off
        QTest::newRow("no code") << "" << "包厢" << "1" << "1" << QVariant(0) << QVariant(0) << "请输入计费规则编码!";
        QTest::newRow("no name") << "02" << "" << "1" << "1" << QVariant(0) << QVariant(0) << "请输入计费规则名称!";
        QTest::newRow("no charging mode") << "02" << "包厢" << "" << "1" << QVariant(0) << QVariant(0) << "请选择计费方式!";
        QTest::newRow("negative minimum") << "02" << "包厢" << "1" << "1" << QVariant(-1) << QVariant(0) << "如需启用最低消费请输入大于0的数值!";
        QTest::newRow("negative maximum") << "02" << "包厢" << "1" << "1" << QVariant(0) << QVariant(-5) << "如需启用最高消费请输入大于0的数值!";
        QTest::newRow("minimum 100 over maximum 50")
            << "02"
            << "包厢"
            << "1"
            << "1" << QVariant(100) << QVariant(50) << "最低消费不允许大于最高消费,请重新输入!";
        // A maximum of 0 means no maximum, so a minimum of 100 is not compared against it and the
        // rule saves.
        QTest::newRow("minimum 100 without maximum") << "02" << "包厢" << "1" << "2" << QVariant(100) << QVariant(0) << "保存成功!";
        QTest::newRow("empty amounts count as 0") << "02" << "包厢" << "2" << "1" << none << none << "保存成功!";
        QTest::newRow("no remainder mode") << "02" << "包厢" << "2" << "" << QVariant(0) << QVariant(0) << "请选择剩余分钟处理方式!";
        // Rule 01 exists after seedGoods alone, since seedRuleDetails is not called in ruleChecks.
        QTest::newRow("code taken") << "01" << "包厢" << "2" << "1" << QVariant(0) << QVariant(0) << "[01]不能建立重复数据,请查证!";
        // clang-format on
    }
    // The new row must start with LowerMoney 0, an empty mode and no radio checked, so a mode only
    // ever comes from the click below.
    void ruleChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(QString, minuteMode);
        QFETCH(QVariant, lower);
        QFETCH(QVariant, high);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_PriceRulefrm page;
        QVERIFY(test::showActive(page));
        page.gridFor(page.MainData)->setFocus();
        page.actInset->trigger();
        DataSet* ds = page.MainData;
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(ds->value("LowerMoney").toDouble(), 0.0);
        QVERIFY(ds->text("PriceRuleMode").isEmpty());
        QVERIFY(!page.rbBySlot->isChecked() && !page.rbByHour->isChecked());
        ds->setValue("PriceRuleCode", code);
        ds->setValue("PriceRuleName", name);
        if (!mode.isEmpty())
            (mode == "1" ? page.rbBySlot : page.rbByHour)->click();
        if (!minuteMode.isEmpty())
            (minuteMode == "1" ? page.rbActualMinutes : page.rbRemainderTable)->click();
        ds->setValue("LowerMoney", lower);
        ds->setValue("HighMoney", high);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        // A successful save returns the dataset to Browse. Any refusal leaves it in Insert with
        // the typed values kept.
        QCOMPARE(ds->state(), message == QStringLiteral("保存成功!") ? DataSetState::Browse
                                                                     : DataSetState::Insert);
    }

    // The detail groups follow the radios of the current rule. Slots show the slot group, and
    // hours show the hour group. The remainder group appears only in remainder-table mode. Cancel
    // restores the groups from the saved row.
    void radioGroupsShowTheDetailGrids() {
        test::TestDatabase fixture;
        test::seedGoods();
        seedRuleDetails();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_PriceRulefrm page;
        QVERIFY(test::showActive(page));
        // Rule 01 charges by slots with actual minutes.
        QVERIFY(page.gbSlots->isVisible());
        QVERIFY(!page.gbHours->isVisible());
        QVERIFY(!page.gbMinutes->isVisible());
        // The slot dataset already holds rule 01's one seeded slot.
        QCOMPARE(page.qryPriceRuleOfShiDuan->rowCount(), 1);
        page.gridFor(page.MainData)->setFocus();
        page.actEdit->trigger();
        page.rbByHour->click(); // at once, before the rule is saved
        QVERIFY(!page.gbSlots->isVisible());
        QVERIFY(page.gbHours->isVisible());
        page.rbRemainderTable->click();
        QVERIFY(page.gbMinutes->isVisible());
        page.actCancel->trigger();
        QVERIFY(page.gbSlots->isVisible());
        QVERIFY(!page.gbMinutes->isVisible());
    }

    // The grid index picks the dataset through the array in detailChecks. First and second go into
    // that dataset's first two fields. The title separates a missing value (info), a bad format or
    // range (warn) and a duplicate start (error).
    void detailChecks_data() {
        QTest::addColumn<int>("grid"); // 0 slots, 1 hours, 2 remainders
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString info = QStringLiteral("提示信息");
        const QString warn = QStringLiteral("操作提示");
        const QString error = QStringLiteral("操作错误");
        // clang-format off
        QTest::newRow("slot without start") << 0 << QVariant("") << QVariant("12:00") << "请输入计费时段始!" << info;
        // A start without a leading zero is refused, just as an end of 24:00 is below.
        QTest::newRow("slot start 8:30") << 0 << QVariant("8:30") << QVariant("12:00") << "起始时间格式8:30错误" << warn;
        QTest::newRow("slot without end") << 0 << QVariant("08:30") << QVariant("") << "请输入计费时段止!" << info;
        QTest::newRow("slot end 24:00") << 0 << QVariant("18:00") << QVariant("24:00") << "结束时间格式24:00错误" << warn;
        QTest::newRow("slot start taken") << 0 << QVariant("08:00") << QVariant("12:00") << "[08:00]不能建立重复数据,请查证!" << error;
        QTest::newRow("slot 08:30") << 0 << QVariant("08:30") << QVariant("12:00") << "保存成功!" << info;
        // An end earlier than the start is accepted, so a slot may run past midnight.
        QTest::newRow("slot over midnight") << 0 << QVariant("22:00") << QVariant("02:00") << "保存成功!" << info;
        QTest::newRow("band without start") << 1 << QVariant() << QVariant(3) << "请输入计费小时始!" << info;
        QTest::newRow("band without end") << 1 << QVariant(2) << QVariant() << "请输入计费小时止!" << info;
        QTest::newRow("band start taken") << 1 << QVariant(1) << QVariant(3) << "[1]不能建立重复数据,请查证!" << error;
        // The end hour is not range-checked here: 99 saves.
        QTest::newRow("band") << 1 << QVariant(2) << QVariant(99) << "保存成功!" << info;
        QTest::newRow("remainder empty") << 2 << QVariant() << QVariant(30) << "请输入剩余分钟!" << info;
        // Remaining minutes must lie in 1 to 59, so both 0 and 60 are refused while 59 saves.
        QTest::newRow("remainder 0") << 2 << QVariant(0) << QVariant(30) << "剩余分钟只能输入1-59的值!" << warn;
        QTest::newRow("remainder 60") << 2 << QVariant(60) << QVariant(60) << "剩余分钟只能输入1-59的值!" << warn;
        QTest::newRow("remainder without minutes") << 2 << QVariant(30) << QVariant() << "请输入计算分钟!" << info;
        QTest::newRow("remainder taken") << 2 << QVariant(15) << QVariant(20) << "[15]不能建立重复数据,请查证!" << error;
        QTest::newRow("remainder 59") << 2 << QVariant(59) << QVariant(60) << "保存成功!" << info;
        // clang-format on
    }
    void detailChecks() {
        QFETCH(int, grid);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QString, message);
        QFETCH(QString, title);
        test::TestDatabase fixture;
        test::seedGoods();
        seedRuleDetails();
        // Puts rule 01 into remainder-table mode, the mode rbRemainderTable sets in ruleChecks, so
        // its remainder grid belongs to a rule that uses it.
        db::execute("UPDATE Sp_PriceRule SET CalMinuteMode = '2' WHERE PriceRuleCode = '01'");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_PriceRulefrm page;
        QVERIFY(test::showActive(page));
        DataSet* sets[] = {page.qryPriceRuleOfShiDuan, page.qryPriceRuleOfHour, page.qryMinuteRule};
        DataSet* ds = sets[grid];
        page.gridFor(ds)->setFocus();
        page.actInset->trigger();
        QCOMPARE(ds->state(), DataSetState::Insert);
        // A new detail row takes the code of the current rule without it being typed.
        QCOMPARE(ds->text("PriceRuleCode"), QStringLiteral("01"));
        // Relies on each detail dataset listing its start and end (or remaining and computed
        // minutes) as its first two fields.
        ds->setValue(ds->fieldNames().at(0), first);
        ds->setValue(ds->fieldNames().at(1), second);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.lastTitle(), title);
    }

    // Changing only the end of a slot row saves, so the duplicate-start check does not count the
    // row against itself. Moving its start onto 08:00, held by the seeded slot, is refused.
    void detailEditsKeepTheirStart() {
        test::TestDatabase fixture;
        test::seedGoods();
        seedRuleDetails();
        db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime) "
                    "VALUES ('01', '18:00', '22:00')");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_PriceRulefrm page;
        QVERIFY(test::showActive(page));
        DataSet* ds = page.qryPriceRuleOfShiDuan;
        page.gridFor(ds)->setFocus();
        QVERIFY(ds->moveTo(1));
        page.actEdit->trigger();
        ds->setValue("EndTime", "23:00");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        page.actEdit->trigger();
        ds->setValue("StartTime", "08:00");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[08:00]不能建立重复数据,请查证!"));
    }

    // A saved rule code stays: the code cell is writable only for a new rule, a renamed code is
    // refused, and the rule's slots keep charging time-charged items under it.
    void savedCodeStays() {
        test::TestDatabase fixture;
        test::seedGoods();
        seedRuleDetails();
        // Links every item to rule 01 with time charging, so item A001 is priced through rule 01
        // below.
        db::execute("UPDATE Sp_ItemDetail SET PriceRuleCode = '01', isPriceRule = 'y'");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_PriceRulefrm page;
        QVERIFY(test::showActive(page));
        DataSet* ds = page.MainData;
        // In Browse, the code field and its editor are both read-only.
        QVERIFY(ds->field("PriceRuleCode").isReadOnly());
        QVERIFY(page.edtCode->isReadOnly());
        page.gridFor(page.MainData)->setFocus();
        page.actEdit->trigger();
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(ds->field("PriceRuleCode").isReadOnly());
        QVERIFY(page.edtCode->isReadOnly());
        // Past the screen (a value set in code): the check refuses the new code.
        ds->setValue("PriceRuleCode", "09");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("计费规则编码[01]已保存,不允许修改编码!"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        page.actCancel->trigger();
        // Cancel drops the refused edit, so code 09 never reaches the table.
        QVERIFY(!db::exists("SELECT 1 FROM Sp_PriceRule WHERE PriceRuleCode = '09'"));
        // A name change saves; the code cell opens again only for a new rule.
        page.actEdit->trigger();
        ds->setValue("PriceRuleName", "台球");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(ds->field("PriceRuleCode").isReadOnly());
        page.actInset->trigger();
        QVERIFY(!ds->field("PriceRuleCode").isReadOnly());
        page.actCancel->trigger();
        QVERIFY(ds->field("PriceRuleCode").isReadOnly());
        // Sunday 09:00 to 10:10, 10 minutes free: 60 minutes at 60 an hour.
        const QDate sunday(2026, 12, 13);
        // The rule code is read back from the item, so the charge also proves the item still
        // points at 01. The span lies inside rule 01's seeded 08:00 to 18:00 slot.
        const Charge charge =
            priceTimedLine(db::scalar("SELECT PriceRuleCode FROM "
                                      "Sp_ItemDetail WHERE ItemCode = 'A001'")
                               .toString(),
                           QDateTime(sunday, QTime(9, 0)), QDateTime(sunday, QTime(10, 10)));
        QCOMPARE(charge.amount, 60.0);
        QCOMPARE(charge.minutes, 60);
    }

    // Deletion is refused whenever an item names the rule, whatever its isPriceRule flag. An
    // unused rule is deleted together with its slot, hour and remainder rows.
    void deletingARule_data() {
        QTest::addColumn<QString>("itemFlag"); // the naming item's isPriceRule, empty: no item
        QTest::addColumn<bool>("deleted");
        QTest::newRow("named by a time-charged item") << "y" << false;
        QTest::newRow("named by an item with the box clear") << "n" << false;
        QTest::newRow("unused, its rows go with it") << "" << true;
    }
    void deletingARule() {
        QFETCH(QString, itemFlag);
        QFETCH(bool, deleted);
        test::TestDatabase fixture;
        test::seedGoods();
        seedRuleDetails();
        // Another rule's rows, which no deletion of rule 01 may touch.
        db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime, Price1) "
                    "VALUES ('02', '08:00', '18:00', 70)");
        db::execute("INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) "
                    "VALUES ('02', 10, 30)");
        // With an empty flag no item is linked, leaving rule 01 unused.
        if (!itemFlag.isEmpty())
            db::execute("UPDATE Sp_ItemDetail SET PriceRuleCode = '01', isPriceRule = :f",
                        {{"f", itemFlag}});
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_PriceRulefrm page;
        QVERIFY(test::showActive(page));
        page.gridFor(page.MainData)->setFocus();
        page.actDelete->trigger();
        // Sums one code's rows across the three detail tables. Rule 01 holds 3 from
        // seedRuleDetails, and rule 02 holds the 2 inserted above.
        const auto details = [](const char* code) {
            const QString c = QString::fromLatin1(code);
            return db::scalar("SELECT (SELECT COUNT(*) FROM Sp_PriceRuleOfShiDuan WHERE "
                              "PriceRuleCode = :a) + (SELECT COUNT(*) FROM Sp_PriceRuleOfHour "
                              "WHERE PriceRuleCode = :b) + (SELECT COUNT(*) FROM Sp_MinuteRule "
                              "WHERE PriceRuleCode = :c)",
                              {{"a", c}, {"b", c}, {"c", c}})
                .toInt();
        };
        QCOMPARE(db::exists("SELECT 1 FROM Sp_PriceRule WHERE PriceRuleCode = '01'"), !deleted);
        QCOMPARE(details("01"), deleted ? 0 : 3);
        // Rule 02's rows stay in every case, so deletion only removes rows of the deleted code.
        QCOMPARE(details("02"), 2);
        if (!deleted)
            QCOMPARE(msgs.lastText(), QStringLiteral("[01]在【项目资料】已使用,请查证!"));
    }
};

// Builds main to run every private slot. The moc include is needed because the QObject class is
// declared in this source file.
QTEST_MAIN(TstPriceRules)
#include "tst_price_rules.moc"
