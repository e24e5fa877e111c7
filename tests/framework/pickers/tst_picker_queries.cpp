/*
 * Checks the SQL built for item and venue pickers by running each PickerQuery on a test database
 * and comparing one result column in row order. Each slot creates its own test::TestDatabase
 * before adding rows through the pickers_fixture helpers. The item tests share itemFixture, whose
 * flag strings are chosen so that each mode keeps and drops a known set of items. The venue test
 * builds its own types and venues.
 */
#include "PickerFixture.h"

#include "db/Sql.h"
#include "framework/pickers/ItemChoiceQuery.h"
#include "framework/pickers/VenueChoiceQuery.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::framework;
using namespace pickers_fixture;

namespace {

// Two item types in use, one stopped type, and items with every flag combination that
// matters to the modes.
void itemFixture() {
    itemType(QStringLiteral("02"), QStringLiteral("场地"), QStringLiteral("n"), 20);
    itemType(QStringLiteral("01"), QStringLiteral("饮料"), QStringLiteral("n"), 10);
    // Type 09 has the lowest sort order but is stopped, so it must not appear in the type list at
    // all.
    itemType(QStringLiteral("09"), QStringLiteral("停用类"), QStringLiteral("y"), 5);
    // A NULL stop flag on type 03 must count as not stopped; it has no items, which the "type
    // without items" row relies on.
    itemType(QStringLiteral("03"), QStringLiteral("未设停用"),
             QVariant(QMetaType::fromType<QString>()), 30);
    unit(QStringLiteral("01"), QStringLiteral("小时"));
    unit(QStringLiteral("02"), QStringLiteral("瓶"));
    priceRule(QStringLiteral("R1"), QStringLiteral("按小时"));
    //                                                               CD JR GV BD PR
    item("02", "C01", "羽毛球场", 10, "yn   ");
    // Each flag string has one character under each column of the header above (CD JR GV BD PR);
    // the expected rows treat a blank as an unset flag.
    item("02", "C02", "计时台球", 20, "y nnn", "01", QStringLiteral("R1"));
    item("02", "C03", "库存场地", 30, "yy   ");
    item("02", "C04", "普通服务", 40, "nnynn");
    item("02", "C05", "绑定赠品", 50, "n yyn");
    item("02", "C06", "计费赠品", 60, "n yny", "01", QStringLiteral("R1"));
    item("02", "C07", "空标志赠品", 60, "  y  ");
    // A08 shares order 60 with C06 and C07, so it sorts first among them by code, giving C05 (50),
    // A08, C06, C07.
    item("02", "A08", "同序赠品", 60, "  y  ");
    // D01 belongs to type 01, so it shows only when that type is asked for.
    item("01", "D01", "矿泉水", 10, "nyyn ", "02");
}

} // namespace

class TestPickerQueries : public QObject {
    Q_OBJECT

private slots:
    void itemTypesLeaveOutStopped() {
        test::TestDatabase db;
        itemFixture();
        const PickerQuery q = itemTypesQuery();
        // Type 09 is dropped for its y stop flag, while 03 stays despite its NULL flag.
        QCOMPARE(column(q.sql, q.params, "ItemTypeCode"), (QStringList{"01", "02", "03"}));
    }

    void itemsByMode_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("codes");
        // clang-format off
        QTest::newRow("no mode: every item of the type, by order then code")
            << "02"
            << "" << QStringList{"C01", "C02", "C03", "C04", "C05", "A08", "C06", "C07"};
        // Mode codes match by exact case: lower-case cdkd counts as unknown and filters nothing.
        QTest::newRow("unknown mode filters nothing")
            << "02"
            << "cdkd" << QStringList{"C01", "C02", "C03", "C04", "C05", "A08", "C06", "C07"};
        // Traced: C01 and C02 have CD y with JR n or blank; C03 is dropped for JR y, and C04
        // onward for CD n or blank.
        QTest::newRow("venue items not kept in stock, NULL stock flag counts as n") << "02" << "CDKD" << QStringList{"C01", "C02"};
        // C04 has GV y with BD and PR n, and C07 and A08 have GV y with the rest blank; C05 is
        // dropped for BD y and C06 for PR y. C04 (40) comes before A08 and C07 (60).
        QTest::newRow("free gifts: not bound, not time-charged, NULL flags count as n")
            << "02"
            << "BDZS" << QStringList{"C04", "A08", "C07"};
        QTest::newRow("other type") << "01" << "BDZS" << QStringList{"D01"};
        QTest::newRow("type without items") << "03" << "" << QStringList{};
        // clang-format on
    }
    void itemsByMode() {
        QFETCH(QString, type);
        QFETCH(QString, mode);
        QFETCH(QStringList, codes);
        test::TestDatabase db;
        itemFixture();
        const PickerQuery q = itemsQuery(type, mode);
        QCOMPARE(column(q.sql, q.params, "ItemCode"), codes);
    }

    void itemsCarryUnitAndRuleNames() {
        test::TestDatabase db;
        itemFixture();
        // Venue mode yields C01 and then C02, so the first row has no price rule and the second
        // has R1.
        const PickerQuery q = itemsQuery(QStringLiteral("02"), kItemChoiceVenueItems);
        db::Sql rows(q.sql);
        rows.bind(q.params).exec();
        QVERIFY(rows.next());
        QCOMPARE(rows.value("ItemName").toString(), QStringLiteral("羽毛球场"));
        QCOMPARE(rows.value("UnitCode").toString(), QStringLiteral("01"));
        QCOMPARE(rows.value("UnitName").toString(), QStringLiteral("小时"));
        // C01 was added without a rule, so the rule name comes back NULL rather than the row being
        // dropped.
        QVERIFY(rows.value("PriceRuleName").isNull());
        QCOMPARE(rows.value("price").toDouble(), 12.5);
        QVERIFY(rows.next());
        QCOMPARE(rows.value("PriceRuleName").toString(), QStringLiteral("按小时"));
    }

    void noTypeListsNoItem() {
        test::TestDatabase db;
        itemFixture();
        // A null type code must match no item, not every type.
        const PickerQuery q = itemsQuery(QVariant(), QString());
        QVERIFY(column(q.sql, q.params, "ItemCode").isEmpty());
    }

    void typeCodeIsBoundNotPasted() {
        test::TestDatabase db;
        itemFixture();
        // Pasted into the SQL, these quotes would widen the filter; bound as a value the string
        // matches no type code, so the list is empty.
        const PickerQuery q = itemsQuery(QStringLiteral("02' or '1'='1"), QString());
        QVERIFY(!q.sql.contains(QLatin1String("'1'='1")));
        QVERIFY(column(q.sql, q.params, "ItemCode").isEmpty());
    }

    void panelTexts() {
        QCOMPARE(itemChoicePanelText("CDKD"), QStringLiteral("需要场地/不计入库存"));
        QCOMPARE(itemChoicePanelText("BDZS"), QStringLiteral("参与赠送/没绑定赠送/不按计费规则"));
        // An empty mode has no panel text.
        QCOMPARE(itemChoicePanelText(""), QString());
    }

    void venueTypesAndVenues() {
        test::TestDatabase db;
        venueType("02", "篮球场", "n", 20);
        venueType("01", "羽毛球场", "n", 10);
        // Venue type 03 is stopped and drops out of the type list even though its order 5 is the
        // lowest.
        venueType("03", "停用场", "y", 5);
        venue("01", "B3", "三号场", "YD", "n", 30);
        venue("01", "B1", "一号场", "KX", "n", 10);
        venue("01", "B2", "二号场", "ZY", "n", 20);
        // B4 and B5 are stopped and must be left out whatever their status.
        venue("01", "B4", "四号场", "TY", "y", 40);
        venue("01", "B5", "五号场", "KX", "y", 50);
        venue("01", "B6", "六号场", QVariant(QMetaType::fromType<QString>()), "n", 60);
        // B2 (ZY) and B7 (XP) are not stopped but are also left out; of the statuses used here,
        // only KX, YD and NULL are listed.
        venue("01", "B7", "七号场", "XP", "n", 70);
        venue("02", "L1", "篮一", "KX", "n", 10);

        const PickerQuery types = venueTypesQuery();
        // Types sort by order, so 01 (10) comes before 02 (20), even though 02 was inserted first.
        QCOMPARE(column(types.sql, types.params, "ChangDiTypeCode"), (QStringList{"01", "02"}));

        const PickerQuery venues = venuesQuery(QStringLiteral("01"));
        // Venues sort by order, B1 (10), B3 (30), B6 (60), not by insertion.
        QCOMPARE(column(venues.sql, venues.params, "ChangDiCode"), (QStringList{"B1", "B3", "B6"}));
        QCOMPARE(column(venues.sql, venues.params, "StatusName"),
                 (QStringList{"空闲", "预订", "空闲"}));
        QCOMPARE(column(venues.sql, venues.params, "ItemCode"), (QStringList{"C01", "C01", "C01"}));

        const PickerQuery none = venuesQuery(QVariant());
        // A null venue type lists no venues.
        QVERIFY(column(none.sql, none.params, "ChangDiCode").isEmpty());
    }
};

// The GUI-less main gives the queries a core application without widgets.
QTEST_GUILESS_MAIN(TestPickerQueries)
#include "tst_picker_queries.moc"
