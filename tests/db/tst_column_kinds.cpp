#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FloatColumns.h"
#include "db/Sql.h"
#include "framework/numbers/Money.h"
#include "orderdesk/StoredKindsRounding.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>

using namespace vadu;
using namespace vadu::db;

// Every number column says what it holds, and fields arrive by name only, so a name means one
// kind wherever it stands; the stored amounts of an older database are taken to whole cents.
class TstColumnKinds : public QObject {
    Q_OBJECT

private slots:
    void everyFloatingColumnHasAKind() {
        test::TestDatabase fixture;
        QStringList missing;
        const std::vector<TableColumn> columns = floatingColumns();
        QVERIFY(!columns.empty());
        for (const TableColumn& c : columns)
            if (!ColumnKinds::instance().kindOf(c.column))
                missing << c.table + QLatin1Char('.') + c.column;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void oneNameMeansOneKind() {
        test::TestDatabase fixture; // registers every library's declarations
        QHash<QString, ColumnKinds::Declaration> first;
        QStringList clashes;
        for (const ColumnKinds::Declaration& d : ColumnKinds::instance().declarations()) {
            const QString key = d.column.toLower();
            const auto seen = first.constFind(key);
            if (seen == first.constEnd())
                first.insert(key, d);
            else if (seen->kind != d.kind)
                clashes << QStringLiteral("%1 (%2 in %3, %4 in %5)")
                               .arg(d.column, columnKindName(seen->kind), seen->module,
                                    columnKindName(d.kind), d.module);
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
        // The names the screens tell apart only by their kind.
        QCOMPARE(ColumnKinds::instance().kindOf(QStringLiteral("Discount")), ColumnKind::Rate);
        QCOMPARE(ColumnKinds::instance().kindOf(QStringLiteral("DiscountTotal")),
                 ColumnKind::Money);
        QCOMPARE(ColumnKinds::instance().kindOf(QStringLiteral("price")), ColumnKind::Price);
        QCOMPARE(ColumnKinds::instance().kindOf(QStringLiteral("PRICE")), ColumnKind::Price);
        QCOMPARE(ColumnKinds::instance().kindOf(QStringLiteral("NoSuchColumn")), std::nullopt);
    }

    // Amounts stored with float residue become whole cents; prices, quantities and empty
    // amounts stay exactly as they were.
    void storedAmountsAreRoundedOnce_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        // clang-format off
        QTest::newRow("three recharges of 0.10") << 0.1 + 0.1 + 0.1 << 0.285 << 1.255;
        QTest::newRow("an emptied card") << 0.1 + 0.1 + 0.1 - 0.3 << 12.3456 << 0.3;
        QTest::newRow("a negative residue") << -1.77635683940025e-15 << 0.1 << -12.0;
        QTest::newRow("500 - 3.40 - 2.70") << 500 - 3.40 - 2.70 << 3.335 << 2.0;
        QTest::newRow("ten lines of 0.10") << [] { double s = 0; for (int i = 0; i < 10; ++i) s += 0.1; return s; }() << 0.0001 << 0.1;
        QTest::newRow("a half cent") << 1.005 << 2.675 << 1.005;
        QTest::newRow("a negative half cent") << -1.005 << 1.0 << -1.005;
        QTest::newRow("whole cents already") << 22.49 << 9.99 << 3.0;
        // clang-format on
    }
    void storedAmountsAreRoundedOnce() {
        QFETCH(double, amount);
        QFETCH(double, price);
        QFETCH(double, quantity);
        test::TestDatabase fixture;
        // A table of its own, with columns named as the schema's amount, price and quantity.
        execute(QStringLiteral("CREATE TABLE Tst_Kinds (ID INTEGER, CardYuE DOUBLE PRECISION, "
                               "kcPrice DOUBLE PRECISION, number DOUBLE PRECISION)"));
        execute(QStringLiteral("INSERT INTO Tst_Kinds VALUES (1, :a, :p, :q)"),
                {{"a", amount}, {"p", price}, {"q", quantity}});
        execute(QStringLiteral("INSERT INTO Tst_Kinds VALUES (2, NULL, NULL, NULL)"));
        roundStoredAmounts();
        Sql q(QStringLiteral("SELECT CardYuE, kcPrice, number FROM Tst_Kinds ORDER BY ID"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), framework::roundCents(amount));
        QCOMPARE(q.value(1).toDouble(), price);
        QCOMPARE(q.value(2).toDouble(), quantity);
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
        // Run again, nothing is left to change.
        QCOMPARE(roundStoredAmounts(), 0);
    }

    // The desks' points and uses stored with float residue are taken to the hundredth by
    // their migration; empty values stay empty, and the stock library's quantities are left
    // to its own statements.
    void storedPointsAndQuantitiesOfTheDesksAreRounded_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("uses");
        QTest::addColumn<double>("stock");
        // clang-format off
        QTest::newRow("three additions of 0.10") << 0.1 + 0.1 + 0.1 << 0.1 + 0.2 << 0.1 + 0.2;
        QTest::newRow("three checkouts of 2.7") << 2.7 + 2.7 + 2.7 << 1.1 + 1.1 + 1.1 << -0.29999999999999716;
        QTest::newRow("a negative residue") << -1.77635683940025e-15 << 0.3 - 0.1 - 0.2 << 1.255;
        QTest::newRow("hundredths already") << 12.34 << 3.0 << 2.0;
        // clang-format on
    }
    void storedPointsAndQuantitiesOfTheDesksAreRounded() {
        QFETCH(double, points);
        QFETCH(double, uses);
        QFETCH(double, stock);
        test::TestDatabase fixture;
        execute(QStringLiteral("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, "
                               "CardTypeCode, MemberName, CardJiFen, JiFenTotal, CardTime, "
                               "CardYuE) VALUES ('R1', 'R1', '1', '01', 'R1', :p, :p, :u, 0.5)"),
                {{"p", points}, {"u", uses}});
        execute(QStringLiteral("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, "
                               "CardTypeCode, MemberName) VALUES ('R2', 'R2', '1', '01', 'R2')"));
        execute(QStringLiteral("INSERT INTO Sp_stock (ItemCode, storeCode, kcNumber) VALUES "
                               "('X1', '01', :q)"),
                {{"q", stock}});
        orderdesk::roundStoredPointsAndQuantities();
        const auto hundredth = [](double v) { return std::round(v * 100) / 100; };
        const auto exact = [](const QVariant& v) { return QString::number(v.toDouble(), 'g', 17); };
        const auto r1 = firstRow(QStringLiteral("SELECT CardJiFen, JiFenTotal, CardTime, CardYuE "
                                                "FROM HY_Member WHERE CardCode = 'R1'"));
        QVERIFY(r1);
        QCOMPARE(exact(r1->value(0)), exact(hundredth(points)));
        QCOMPARE(exact(r1->value(1)), exact(hundredth(points)));
        QCOMPARE(exact(r1->value(2)), exact(hundredth(uses)));
        QCOMPARE(r1->value(3).toDouble(), 0.5);
        QVERIFY(scalar(QStringLiteral("SELECT CardJiFen FROM HY_Member WHERE CardCode = 'R2'"))
                    .isNull());
        QCOMPARE(exact(scalar(QStringLiteral("SELECT kcNumber FROM Sp_stock"))), exact(stock));
        // The desks' tables are those the migration looks at; the stock's are not.
        const QStringList tables = orderdesk::deskTables();
        for (const char* table : {"HY_Member", "HY_Cardio", "HY_PointRedemptionDetail",
                                  "SY_PrivateTeach", "SY_PrivateTeachXF"})
            QVERIFY2(tables.contains(QLatin1String(table), Qt::CaseInsensitive), table);
        QVERIFY(!tables.contains(QStringLiteral("Sp_stock"), Qt::CaseInsensitive));
    }
};

QTEST_MAIN(TstColumnKinds)
#include "tst_column_kinds.moc"
