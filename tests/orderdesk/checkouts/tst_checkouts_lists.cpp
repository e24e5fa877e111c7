/*
 * Checks the SQL that lists one checkout's items by drill-down mode, the SQL that lists finished
 * checkouts under each filter, and the SQL behind the narrowed type pickers. Each test row seeds a
 * fresh TestDatabase, builds the statement together with its bind map, runs it and compares the
 * codes it returns. seedLines lays out one bill group with lines chosen so that each mode picks a
 * different subset. The checkout-list rows share one seed of bills and checkouts spread around a
 * fixed date, and differ only in the filter field they set.
 */
#include "CheckoutsFixture.h"
#include "db/Sql.h"
#include "orderdesk/checkouts/CheckedOutQuery.h"
#include "orderdesk/checkouts/CheckedOutQueryPanel.h"
#include "orderdesk/checkouts/ItemDetailModes.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

namespace {

// Runs the statement with its binds and gathers one column in the query's own row order, trimming
// each value so that surrounding spaces do not affect comparisons; callers that do not assert an
// order sort the result themselves.
QStringList columnOf(const QString& sql, const QVariantMap& binds, const QString& field) {
    db::Sql q(sql);
    q.bind(binds).exec();
    QStringList out;
    while (q.next())
        out << q.value(field).toString().trimmed();
    return out;
}

// Bills 1001 (main) and 1002 of group G, a cancelled bill 1003 of G, and a single bill 1004.
// Items: D discountable, E price-editable, F service fee and given free allowed, T timed,
// S special-priced.
void seedLines() {
    // 1001 is the group's main bill; 1002 and the cancelled 1003 share group G, while 1004 has no
    // group and so stands for a single-bill checkout.
    addGroupBill("1001", "12", "G", true, "15");
    addGroupBill("1002", "15", "G");
    addGroupBill("1003", "16", "G");
    setBill("1003", "isCancel = 'y'");
    addGroupBill("1004", "17");
    addLine({"L1", "1001", "D", 8, 1, 10, 1, "会员价", "n", "n", "isDiscount = 'y'"});
    // The memo is a null QString, and the "y" that follows makes this line the gift line, as the
    // "gifts" row expects L2 alone.
    addLine({"L2", "1002", "D", 10, 2, 10, 1, QVariant(QMetaType(QMetaType::QString)), "y"});
    // The memo is an empty string rather than null, so the "discounted" row shows that neither
    // form counts as a discount.
    addLine({"L3", "1002", "E", 20, 1, 20, 1, QString(""), "n", "n", "isEditPrice = 'y'"});
    addLine({"L4", "1001", "F", 30, 1, 30, 1, QVariant(), "n", "n", "isHWF = 'y', isGive = 'y'"});
    addLine({"L5", "1001", "T", 45, 1, 0, 1, QVariant(), "n", "n", "isPriceRule = 'y'"});
    // The memo is set but the line is cancelled, so L6 must drop out of every mode.
    addLine({"L6", "1001", "D", 10, 1, 10, 0.5, "手改折扣", "n", "y"}); // cancelled
    // The line is live but sits on cancelled bill 1003, so no mode on group G may return it.
    addLine({"L7", "1003", "D", 10, 1, 10, 1, "卡折扣"});               // cancelled bill
    // This is the only line on 1004, which is why both the "single bill" row and the "unknown
    // mode" row expect exactly L8.
    addLine({"L8", "1004", "D", 10, 1, 10, 0.9, "卡折扣"});
    addLine({"L9", "1002", "S", 12, 1, 12, 1, QVariant(), "n", "n", "isSpecialPrice = 'y'"});
}

} // namespace

class TstCheckoutsLists : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the mode key, the checking bill, the group (empty for a single bill), the
    // caption the mode must show and the sorted line codes it must list.
    void drillDownModes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("gifts") << "ItemGiveMoney" << "1001" << "G" << "赠送金额" << QStringList{"L2"};
        QTest::newRow("items that may be given") << "ItemCanGiveMoney" << "1001" << "G" << "可赠送项目金额" << QStringList{"L4"};
        // The gift line of a discountable item is listed too, and so is a special-priced
        // line (the checkout counts it as discountable).
        QTest::newRow("discountable, price-editable or special-priced")
            << "ItemZkMoney"
            << "1001"
            << "G"
            << "可优惠项目金额" << QStringList{"L1", "L2", "L3", "L9"};
        // Neither a memo never set nor an empty one counts as a discount.
        QTest::newRow("discounted") << "ZkMoney" << "1001" << "G" << "已优惠项目金额" << QStringList{"L1"};
        QTest::newRow("service fee") << "HWFMoney" << "1001" << "G" << "服务费项目金额" << QStringList{"L4"};
        QTest::newRow("timed") << "ItemPriceRuleMoney" << "1001" << "G" << "计时项目金额" << QStringList{"L5"};
        QTest::newRow("single bill") << "ZkMoney" << "1004" << "" << "已优惠项目金额" << QStringList{"L8"};
        // An empty mode still gets a caption and still lists the bill's lines unfiltered.
        QTest::newRow("unknown mode") << "" << "1004" << "" << "项目明细" << QStringList{"L8"};
        // clang-format on
    }
    void drillDownModes() {
        QFETCH(QString, mode);
        QFETCH(QString, bill);
        QFETCH(QString, group);
        QFETCH(QString, caption);
        QFETCH(QStringList, lines);
        // Each data row starts from an empty database, so the seeded rows never carry over from
        // one row to the next.
        TestDatabase fixture;
        seedLines();
        QCOMPARE(itemDetailMode(mode).caption, caption);
        QVariantMap binds;
        // itemDetailSql fills binds as it builds the statement, so the map has to be passed to
        // columnOf along with the text.
        const QString sql = itemDetailSql(mode, bill, group, binds);
        QStringList got = columnOf(sql, binds, "kvouCode");
        // The query's own order is not part of the contract here, so both sides are compared
        // sorted.
        got.sort();
        QCOMPARE(got, lines);
    }

    // Amounts at the item's current list price: 2 × 10 on the gift line, nothing charged.
    void drillDownAmounts() {
        TestDatabase fixture;
        seedLines();
        // Zeroing the stored total and raising the list price to 12 shows where the amounts come
        // from: the gift line's quantity of 2 at the current price of 12 gives 24, not the stored
        // 0.
        db::execute("UPDATE SY_OrderDetail SET MoneyTotal = 0 WHERE kvouCode = 'L2'");
        db::execute("UPDATE Sp_ItemDetail SET price = 12 WHERE ItemCode = 'D'");
        QVariantMap binds;
        db::Sql q(itemDetailSql("ItemGiveMoney", "1002", "G", binds));
        q.bind(binds).exec();
        QVERIFY(q.next());
        QCOMPARE(q.value("ItemMoneyTotal").toDouble(), 24.0);
        // Nothing is charged on a gift line, so the whole 24 counts as its discount.
        QCOMPARE(q.value("zkTotal").toDouble(), 24.0);
        QCOMPARE(q.value("UnitName").toString(), QStringLiteral("个"));
        QCOMPARE(q.value("ItemName").toString(), QStringLiteral("项目D"));
    }

    // The expected codes run from the latest checkout time down (JZ4 tomorrow, JZ3 at 23:59:59,
    // JZ2 at 13:00, JZ1 at noon, JZ0 yesterday), which here is also descending number order.
    void checkedOutFilters_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("checkouts");
        // clang-format off
        QTest::newRow("today") << "today" << QStringList{"JZ3", "JZ2", "JZ1"};
        QTest::newRow("yesterday to today") << "two days" << QStringList{"JZ3", "JZ2", "JZ1", "JZ0"};
        QTest::newRow("no dates") << "none" << QStringList{"JZ4", "JZ3", "JZ2", "JZ1", "JZ0"};
        // MemberType 2 is set only on B2, so only JZ2 matches.
        QTest::newRow("计次卡") << "memberType" << QStringList{"JZ2"};
        // vouType 3 picks the bill opened as "CS" (B3), and vouType 2 in the next row picks the
        // "CD" bill (B4).
        QTest::newRow("超市销售") << "shopSale" << QStringList{"JZ3"};
        QTest::newRow("场地开单") << "venueBill" << QStringList{"JZ4"};
        // The filter is given as " C1 " with spaces, and it must still match card C1.
        QTest::newRow("card") << "card" << QStringList{"JZ1"};
        // "张" is taken as a prefix, so it matches both named members and also B3's literal "张%".
        QTest::newRow("name prefix") << "name" << QStringList{"JZ3", "JZ2", "JZ1"};
        // A typed % matches itself only.
        QTest::newRow("name with a wildcard") << "wildcard" << QStringList{"JZ3"};
        QTest::newRow("user") << "user" << QStringList{"JZ2"};
        QTest::newRow("card type") << "cardType" << QStringList{"JZ1"};
        QTest::newRow("wristband type") << "wristbandType" << QStringList{"JZ2"};
        // Wristband 11 is used by both B0 and B1, so this row restores today's dates to leave out
        // JZ0 from yesterday.
        QTest::newRow("wristband") << "wristband" << QStringList{"JZ1"};
        QTest::newRow("locker type") << "lockerType" << QStringList{"JZ1"};
        QTest::newRow("locker") << "locker" << QStringList{"JZ1"};
        QTest::newRow("venue type") << "venueType" << QStringList{"JZ4"};
        QTest::newRow("venue") << "venue" << QStringList{"JZ4"};
        // clang-format on
    }
    void checkedOutFilters() {
        QFETCH(QString, what);
        QFETCH(QStringList, checkouts);
        TestDatabase fixture;
        db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) "
                    "VALUES ('A', '男宾', 1), ('B', '女宾', 2)");
        db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, OrderID, "
                    "Status) VALUES ('11', 'A', '11', 1, 'KX'), ('21', 'B', '21', 2, 'KX')");
        db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) "
                    "VALUES ('G', '大柜', 1)");
        db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, "
                    "OrderID, Status) VALUES ('G01', 'G', '1号柜', 1, 'KX')");
        db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) "
                    "VALUES ('T', '网球', 1)");
        db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, "
                    "Status) VALUES ('C01', 'T', '1号场', 1, 'KX')");
        seedCardTypes({{.CardTypeCode = "01", .CardTypeName = "金卡"},
                       {.CardTypeCode = "02", .CardTypeName = "银卡"}});
        const QDate today(2026, 12, 12);
        const QDateTime noon(today, QTime(12, 0));
        // B0 and B1 both sit on wristband 11, which the "wristband" row relies on.
        addGroupBill("B0", "11");
        addGroupBill("B1", "11");
        setBill("B1", "CardCode = 'C1', MemberName = '张三', MemberType = '1', CardTypeCode = "
                      "'01', ChuWuGuiCode = 'G01'");
        addGroupBill("B2", "21");
        setBill("B2", "CardCode = 'C2', MemberName = '张四', MemberType = '2', CardTypeCode = "
                      "'02'");
        // B3 and B4 have no wristband; they are opened as types "CS" and "CD" to serve the
        // shop-sale and venue rows.
        addGroupBill("B3", "", {}, false, {}, "CS");
        setBill("B3", "MemberName = '张%'");
        addGroupBill("B4", "", {}, false, {}, "CD");
        setBill("B4", "ChangDiCode = 'C01'");
        addCheckout("JZ0", "B0", noon.addDays(-1), 10, {{"Cash", 10}});
        addCheckout("JZ1", "B1", noon, 10, {{"Cash", 10}});
        addCheckout("JZ2", "B2", noon.addSecs(3600), 20, {{"Cash", 20}}, "u2");
        // JZ3 at the last second of the day checks that the "to" date includes the whole of that
        // day.
        addCheckout("JZ3", "B3", QDateTime(today, QTime(23, 59, 59)), 30, {{"Cash", 30}});
        // JZ4 falls tomorrow, so it appears only when the dates are cleared.
        addCheckout("JZ4", "B4", noon.addDays(1), 40, {{"Cash", 40}});

        CheckedOutFilter f;
        // Rows that filter on something other than dates clear both bounds, so only the filter
        // under test decides the result; the wristband row is the exception and puts them back
        // below.
        f.from = f.to = today;
        if (what == "two days")
            f.from = today.addDays(-1);
        else if (what != "today")
            f.from = f.to = std::nullopt;
        if (what == "memberType")
            f.memberType = 2;
        if (what == "shopSale")
            f.vouType = 3;
        if (what == "venueBill")
            f.vouType = 2;
        if (what == "card")
            f.cardCode = " C1 ";
        if (what == "name")
            f.memberName = "张";
        if (what == "wildcard")
            f.memberName = "张%";
        if (what == "user")
            f.createUser = "u2";
        if (what == "cardType")
            f.cardTypeCode = "01";
        if (what == "wristbandType")
            f.shouPaiTypeCode = "B";
        if (what == "wristband")
            f.shouPaiCode = "11";
        if (what == "wristband")
            f.from = f.to = today;
        if (what == "lockerType")
            f.chuWuGuiTypeCode = "G";
        if (what == "locker")
            f.chuWuGuiCode = "G01";
        if (what == "venueType")
            f.changDiTypeCode = "T";
        if (what == "venue")
            f.changDiCode = "C01";
        QVariantMap binds;
        // The list query's order is asserted here, unlike the item modes, so the result is not
        // sorted.
        QCOMPARE(columnOf(checkedOutListSql(f, binds), binds, "vouCode"), checkouts);
    }

    // The wristband, locker and venue pickers offer only the chosen type's codes.
    void narrowedPickers() {
        TestDatabase fixture;
        db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) "
                    "VALUES ('T', '网球', 1), ('Y', '羽毛球', 2)");
        db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, "
                    "Status) VALUES ('C01', 'T', '1号场', 2, 'KX'), ('C02', 'Y', '2号场', 1, "
                    "'KX'), ('C03', 'T', '3号场', 1, 'KX')");
        // Type "T" yields C03 before C01 because the picker orders by OrderID (1 before 2); a
        // blank type " " offers every venue, with C02 ahead of C03 at equal OrderID.
        for (const auto& [type, codes] : std::vector<std::pair<QString, QStringList>>{
                 {"T", {"C03", "C01"}}, {" ", {"C02", "C03", "C01"}}}) {
            QVariantMap binds;
            const QString sql = CheckedOutQueryPanel::narrowedPickSql(
                "Bas_ChangDi", "ChangDiCode", "ChangDiName", "ChangDiTypeCode", type, binds);
            QCOMPARE(columnOf(sql, binds, "ChangDiCode"), codes);
        }
    }
};

// The tests build SQL and read rows only, so a guiless application is enough.
QTEST_GUILESS_MAIN(TstCheckoutsLists)
#include "tst_checkouts_lists.moc"
