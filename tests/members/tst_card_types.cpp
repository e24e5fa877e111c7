/*
 * Tests the card-type rules: the field checks for adding or editing a card type, the check that
 * refuses to delete a type still in use, the checks on the per-type item-type discounts and item
 * prices, saving the points rule, and the unique keys that back the duplicate checks. Each
 * data-driven test builds its own TestDatabase fixture and calls seed(), so every row starts from
 * the same two card types and the same discount and price rows. A check passes when textOf gives
 * an empty string.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "members/operations/CardTypeChecks.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>

using namespace vadu;
using namespace vadu::members;

namespace {

// Types 01 and 02; item type 01 and item A001 in the goods master.
void seed() {
    test::seedCardTypes(
        {{.CardTypeCode = "01", .CardTypeName = "金卡", .DiscountRate = 1, .ValidMonths = 12},
         {.CardTypeCode = "02", .CardTypeName = "银卡", .DiscountRate = 0.9, .ValidMonths = 6}});
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('01', '饮料')");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName) "
                "VALUES ('01', 'A001', '矿泉水')");
    db::execute("INSERT INTO HY_CardTypeItemTypeDiscount (CardTypeCode, ItemTypeCode, "
                "DiscountRate) VALUES ('01', '01', 0.8)");
    db::execute("INSERT INTO HY_CardTypeItemSalePrice (CardTypeCode, ItemCode, Price) "
                "VALUES ('01', 'A001', 2)");
}

// A falsy Check means the input passed, so an empty expected message in the data rows stands for
// success.
QString textOf(const framework::Check& c) {
    return c ? c->text : QString();
}

} // namespace

class TstCardTypes : public QObject {
    Q_OBJECT

private slots:
    // Rows for checkCardType, in the order the check reports problems: code, then name, then rate,
    // then range, then duplicates. inserting and previous tell an add from an edit of the type
    // whose code was previous.
    void cardTypeChecks_data() {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no code") << true << "" << QVariant("") << QVariant("") << QVariant() << "请输入卡类型编码!";
        QTest::newRow("no name") << true << "" << QVariant("03") << QVariant() << QVariant() << "请输入卡类型名称!";
        QTest::newRow("no rate") << true << "" << QVariant("03") << QVariant("铜卡") << QVariant() << "请输入卡类型折扣率!";
        // Both range ends are inclusive: 0 and 1 are accepted, while -0.01 and 1.01 just outside
        // get the range message.
        QTest::newRow("rate 0 stored") << true << "" << QVariant("03") << QVariant("铜卡") << QVariant(0.0) << "";
        QTest::newRow("rate 1 stored") << true << "" << QVariant("03") << QVariant("铜卡") << QVariant(1.0) << "";
        QTest::newRow("rate -0.01") << true << "" << QVariant("03") << QVariant("铜卡") << QVariant(-0.01) << "请输入0-1之间的数值!";
        QTest::newRow("rate 1.01") << true << "" << QVariant("03") << QVariant("铜卡") << QVariant(1.01) << "请输入0-1之间的数值!";
        // clang-format on
        // A typed rate that is no plain number is none (NaN would pass every comparison).
        for (const char* t : {"nan", "inf", "1e-1", "0x1", "0,5"})
            QTest::newRow(qPrintable(QStringLiteral("typed rate ") + t))
                << true << "" << QVariant("03") << QVariant("铜卡") << QVariant(QString(t))
                << "请输入卡类型折扣率!";
        // clang-format off
        QTest::newRow("typed rate, full-width")
            << true << "" << QVariant("03") << QVariant("铜卡")
            << QVariant(QStringLiteral("\uFF10\uFF0E\uFF19")) << "";
        // A NaN passed as a number gets the missing-rate message like the typed strings above, not
        // the range message.
        QTest::newRow("NaN rate stored") << true << "" << QVariant("03") << QVariant("铜卡") << QVariant(std::nan("")) << "请输入卡类型折扣率!";
        // 01 is seeded, so adding it again is a duplicate and the message names the code in
        // brackets.
        QTest::newRow("duplicate on add") << true << "" << QVariant("01") << QVariant("金卡") << QVariant(1) << "[01]不能建立重复数据,请查证!";
        // While editing, keeping the previous code is not a clash with the row itself.
        QTest::newRow("edit keeps its code") << false << "01" << QVariant("01") << QVariant("金卡") << QVariant(1) << "";
        // Editing 01 to use 02's code clashes with the seeded type 02.
        QTest::newRow("edit to another type's code")
            << false << "01" << QVariant("02") << QVariant("金卡") << QVariant(1)
            << "[02]不能建立重复数据,请查证!";
        // clang-format on
    }
    void cardTypeChecks() {
        QFETCH(bool, inserting);
        QFETCH(QString, previous);
        QFETCH(QVariant, code);
        QFETCH(QVariant, name);
        QFETCH(QVariant, rate);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        seed();
        QCOMPARE(textOf(checkCardType({inserting, previous, code, name, rate})), message);
    }

    // The first table holding the type is named; a type held only by members names 会员资料.
    void inUseOrder() {
        test::TestDatabase fixture;
        seed();
        // C2 keeps type 01 in HY_Member until the last step; C1 makes type 02 used only by
        // members.
        test::seedMembers(
            {{.CardCode = "C1", .MemberType = "1", .CardTypeCode = "02", .MemberName = "王"},
             {.CardCode = "C2", .MemberType = "1", .CardTypeCode = "01", .MemberName = "赵"}});
        // Pairs each table that can hold a card type with the screen name the delete check
        // reports, in the order the check is expected to look at them.
        const struct {
            const char* table;
            const char* screen;
        } order[] = {{"HY_CardTypeTopUpGive", "卡类型充值赠送资料"},
                     {"HY_CardTypeTopUpTc", "卡类型充值销售提成"},
                     {"HY_CardTypeItemSalePrice", "卡类型项目特价"},
                     {"HY_CardTypeItemTypeDiscount", "卡类型项目类型折扣"},
                     {"HY_Member", "会员资料"}};
        // With these two rows every table in order holds 01; seed() already filled the item-price
        // and item-type-discount tables.
        test::seedTopUpGifts("01", {{.TopUpMoney = 500, .Rate = 0.1, .Money = 0}});
        test::seedTopUpCommissions("01", {{.TopUpMoney = 500, .Rate = 0.05, .Money = 0}});
        // Remove the uses of 01 one by one: each time the next table is named.
        for (const auto& use : order) {
            // While a use of 01 remains, only the first remaining table is named; deleting its
            // rows then exposes the next one.
            QCOMPARE(
                textOf(checkCardTypeDelete("01")),
                QStringLiteral("[01]在【%1】已使用,请查证!").arg(QString::fromUtf8(use.screen)));
            // The table name comes from the fixed array above, so the formatted SQL only ever
            // names those five tables.
            db::execute(QStringLiteral("DELETE FROM %1 WHERE CardTypeCode = '01'").arg(use.table));
        }
        // Once all five tables are cleared, 01 can be deleted.
        QCOMPARE(textOf(checkCardTypeDelete("01")), QString());
        QCOMPARE(textOf(checkCardTypeDelete("02")),
                 QStringLiteral("[02]在【会员资料】已使用,请查证!"));
    }

    // Rows for checkItemTypeDiscount ("type") and checkItemSalePrice ("price"), all under card
    // type 01; code is the item type or item code and number is the rate or price.
    void ruleRowChecks_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("type: no code") << "type" << true << "" << QVariant() << QVariant(1) << "请输入项目类型编码!";
        QTest::newRow("type: unknown") << "type" << true << "" << QVariant("99") << QVariant(1) << "项目类型编码[99]不存在,请查证!";
        QTest::newRow("type: no rate") << "type" << true << "" << QVariant("01") << QVariant() << "请输入项目类型折扣率!";
        QTest::newRow("type: -0.01") << "type" << true << "" << QVariant("01") << QVariant(-0.01) << "请输入0-1之间的数值!";
        QTest::newRow("type: 1.01") << "type" << true << "" << QVariant("01") << QVariant(1.01) << "请输入0-1之间的数值!";
        // seed() already put item type 01 under card type 01, so inserting it again is a
        // duplicate.
        QTest::newRow("type: duplicate") << "type" << true << "" << QVariant("01") << QVariant(1) << "[01]不能建立重复数据,请查证!";
        QTest::newRow("type: edit keeps it") << "type" << false << "01" << QVariant("01") << QVariant(0.5) << "";
        QTest::newRow("price: no code") << "price" << true << "" << QVariant("") << QVariant(1) << "请输入项目编码!";
        QTest::newRow("price: unknown item") << "price" << true << "" << QVariant("Z9") << QVariant(1) << "项目编码[Z9]不存在,请查证!";
        QTest::newRow("price: empty") << "price" << true << "" << QVariant("A001") << QVariant() << "请输入会员价!";
        // Prices only need to be at least 0, with no upper bound; -1 is refused and 0 is accepted.
        QTest::newRow("price: -1") << "price" << false << "A001" << QVariant("A001") << QVariant(-1) << "请输入不小于0的数值!";
        QTest::newRow("price: 0 stored") << "price" << false << "A001" << QVariant("A001") << QVariant(0) << "";
        // seed() holds item A001 under card type 01, so a second price row for it is a duplicate.
        QTest::newRow("price: duplicate") << "price" << true << "" << QVariant("A001") << QVariant(0) << "[A001]不能建立重复数据,请查证!";
        // clang-format on
    }
    void ruleRowChecks() {
        QFETCH(QString, kind);
        QFETCH(bool, inserting);
        QFETCH(QString, previous);
        QFETCH(QVariant, code);
        QFETCH(QVariant, number);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        seed();
        // Fields in order: inserting, the owning card type 01, the previous code, the code and the
        // number.
        const RuleRowInput input{inserting, "01", previous, code, number};
        QCOMPARE(textOf(kind == "type" ? checkItemTypeDiscount(input) : checkItemSalePrice(input)),
                 message);
        // Another card type may list the same item type or item.
        const RuleRowInput other{true, "02", "", code, number};
        // Only the duplicate rows start with "["; for them, inserting the same code under card
        // type 02 must pass, which shows the duplicate check is limited to one card type.
        if (message.startsWith("[")) {
            QCOMPARE(
                textOf(kind == "type" ? checkItemTypeDiscount(other) : checkItemSalePrice(other)),
                QString());
        }
    }

    // rule is 1 for saving by rate and 0 for saving by range; storedRule and storedRate are what
    // sys_Parameter must hold afterwards.
    void pointsRule_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedRule");
        QTest::addColumn<double>("storedRate");
        // clang-format off
        QTest::newRow("by rate") << 1 << "0.5" << "" << "1" << 0.5;
        QTest::newRow("by range") << 0 << "2" << "" << "0" << 2.0;
        // In every refused row the sentinel values 9 and 7 stay stored, showing a failed save
        // writes nothing.
        QTest::newRow("not a number") << 1 << "abc" << "保存失败,请输入有效的值!" << "9" << 7.0;
        QTest::newRow("empty") << 1 << "" << "保存失败,请输入有效的值!" << "9" << 7.0;
        QTest::newRow("exponent") << 1 << "1e3" << "保存失败,请输入有效的值!" << "9" << 7.0;
        QTest::newRow("infinity") << 1 << "inf" << "保存失败,请输入有效的值!" << "9" << 7.0;
        // -0.5 parses as a number, so it gets the range message rather than the invalid-value
        // message.
        QTest::newRow("negative") << 1 << "-0.5" << "[比率]只能在0.00到9999999.99之间,请重新输入!" << "9" << 7.0;
        // clang-format on
    }
    void pointsRule() {
        QFETCH(int, rule);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        QFETCH(QString, storedRule);
        QFETCH(double, storedRate);
        test::TestDatabase fixture;
        // Sentinel values that no valid save would write, so an unchanged row is easy to see.
        db::execute("UPDATE sys_Parameter SET JiFenRule = '9', JiFenRate = 7");
        QCOMPARE(textOf(savePointsRule(rule, rate)), message);
        QCOMPARE(db::scalar("SELECT JiFenRule FROM sys_Parameter").toString(), storedRule);
        QCOMPARE(db::scalar("SELECT JiFenRate FROM sys_Parameter").toDouble(), storedRate);
    }

    // The keys back the duplicate checks of a second workstation.
    void keysRefuseDuplicates() {
        test::TestDatabase fixture;
        seed();
        for (const char* sql :
             {"INSERT INTO HY_CardType (CardTypeCode, CardTypeName) VALUES ('01', 'x')",
              "INSERT INTO HY_CardTypeItemTypeDiscount (CardTypeCode, ItemTypeCode) "
              "VALUES ('01', '01')",
              "INSERT INTO HY_CardTypeItemSalePrice (CardTypeCode, ItemCode) VALUES ('01', 'A001')",
              "INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, MemberName) "
              "VALUES ('N1', 'S1', '1', '01', 'a'), ('N2', 'S1', '1', '01', 'b')"}) {
            // Only a DbError that reports a key violation counts; an insert that succeeds, or one
            // that fails in another way, fails the test with the SQL as message.
            bool refused = false;
            try {
                db::execute(sql);
            } catch (const db::DbError& e) {
                refused = e.isKeyViolation();
            }
            QVERIFY2(refused, sql);
        }
    }
};

// No widgets are involved, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TstCardTypes)
#include "tst_card_types.moc"
