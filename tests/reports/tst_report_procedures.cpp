#include "ReportFixture.h"
#include "db/Sql.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "reports/procedures/ShiftPayments.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::reports;

namespace {

const QDate kSep1(2014, 9, 1);
const QDate kSep2(2014, 9, 2);
const QDate kSep3(2014, 9, 3);

// The rows of a table as text, one line per row: "A01|可乐|15" with the chosen columns.
QStringList rowsOf(const ReportTable& t, const QStringList& columns) {
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (const QString& c : columns) {
            const QVariant v = t.value(r, c);
            cells << (v.typeId() == QMetaType::Double  ? QString::number(v.toDouble())
                      : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                       : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList fields(int from, int to, int step = 10, const QString& prefix = "Field") {
    QStringList out;
    for (int f = from; f <= to; f += step)
        out << prefix + QString::number(f);
    return out;
}

double money(const ReportTable& t, int row, const QString& column) {
    return t.value(row, column).toDouble();
}

QStringList paymentsOf(const QDate& day, const QString& shift, const QString& user) {
    const BoundQuery q = shiftPaymentsQuery(day, shift, user);
    db::Sql s(q.sql + QStringLiteral(" ORDER BY a.CheckoutTypeCode"));
    s.bind(q.binds).exec();
    QStringList out;
    while (s.next())
        out << s.value(0).toString() + "|" + s.value(1).toString() + "|" +
                   QString::number(s.value(2).toDouble());
    return out;
}

} // namespace

class TstReportProcedures : public QObject {
    Q_OBJECT

private slots:
    // A report's read transaction on PostgreSQL runs without JIT compilation (its cost
    // exceeds the reads); the connection's own setting comes back after it.
    void snapshotWithoutJit() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("PostgreSQL only");
        test::TestDatabase fixture;
        auto jit = [] {
            db::Sql q(QStringLiteral("SELECT current_setting('jit')"));
            q.exec();
            return q.next() ? q.value(0).toString() : QString();
        };
        const QString before = jit();
        {
            ReadSnapshot snapshot;
            QCOMPARE(jit(), QString("off"));
        }
        QCOMPARE(jit(), before);
    }

    // Revenue per item: lines given free or cancelled and checkouts not checked out or
    // outside the days do not count; shift and user match exactly, trimmed.
    void incomePerItem_data() {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("all") << "" << "" << QStringList{"1|A01|可乐|15", "2|A02|矿泉水|6", "3|B01|按摩|280"};
        QTest::newRow("shift 1") << "1" << "" << QStringList{"1|A01|可乐|10", "3|B01|按摩|80"};
        QTest::newRow("shift 10") << "10" << "" << QStringList{"1|A01|可乐|5", "2|A02|矿泉水|6"};
        QTest::newRow("typed with blanks") << " 1 " << " u1 " << QStringList{"1|A01|可乐|10", "3|B01|按摩|80"};
        QTest::newRow("user u2") << "" << "u2" << QStringList{"1|A01|可乐|5", "2|A02|矿泉水|6"};
        QTest::newRow("nobody") << "1" << "u2" << QStringList{};
        QTest::newRow("quote") << "1'" << "" << QStringList{};
        // clang-format on
    }
    void incomePerItem() {
        QFETCH(QString, shift);
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedReportClub();
        const ReportTable t = pro_YYRiShouRu(kSep1, kSep3, shift, user);
        QCOMPARE(t.columns, (QStringList{"OrderID", "ItemCode", "ItemName", "ItemMoney"}));
        QCOMPARE(rowsOf(t, t.columns), rows);
    }

    void incomePerItemEmptyOrReversedRange() {
        test::TestDatabase fixture;
        test::seedReportClub();
        QCOMPARE(pro_YYRiShouRu(kSep2, kSep2, {}, {}).rowCount(), 0); // only JZX, not checked out
        QCOMPARE(pro_YYRiShouRu(kSep3, kSep1, {}, {}).rowCount(), 0);
        // The checkout at midnight belongs to the 4th.
        QCOMPARE(rowsOf(pro_YYRiShouRu(QDate(2014, 9, 4), QDate(2014, 9, 4), {}, {}),
                        {"ItemCode", "ItemMoney"}),
                 QStringList{"A01|5"});
    }

    // Business summary: every column of both days, a day without checkouts has no row, and
    // the amounts agree with one another to the cent.
    void businessSummary() {
        test::TestDatabase fixture;
        test::seedReportClub();
        const ReportTable t = pro_YYShouRuHz(kSep1, kSep3);
        QCOMPARE(t.columns, QStringList{"CheckDate"} + fields(10, 40) + fields(60, 170));
        QCOMPARE(rowsOf(t, t.columns),
                 (QStringList{"2014-09-01|124|3|20|9|110|4|1.5|94.5|10|50|4|6|34.5|0|0|94.5",
                              "2014-09-03|200|0|0|0|200|0|0|200|0|0|0|0|0|150|50|200"}));
        for (int r = 0; r < t.rowCount(); ++r) {
            double payments = 0;
            for (const QString& f : fields(110, 160))
                payments += money(t, r, f);
            QCOMPARE(payments, money(t, r, "Field170"));
            QCOMPARE(money(t, r, "Field170"), money(t, r, "Field90"));
            QCOMPARE(money(t, r, "Field10") - money(t, r, "Field20") - money(t, r, "Field30") +
                         money(t, r, "Field40"),
                     money(t, r, "Field60"));
            QCOMPARE(money(t, r, "Field60") - money(t, r, "Field70") - money(t, r, "Field80"),
                     money(t, r, "Field90") + money(t, r, "Field100"));
        }
        QCOMPARE(pro_YYShouRuHz(kSep2, kSep2).rowCount(), 0);
        QCOMPARE(pro_YYShouRuHz(kSep3, kSep1).rowCount(), 0);
    }

    // Items per day: quantity, amount and net amount; 0 on days without sales.
    void itemsPerDay_data() {
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("quantity") << "0" << QStringList{"可乐|3|0|0", "矿泉水|3|0|0", "按摩|1|0|2"};
        QTest::newRow("amount") << "1" << QStringList{"可乐|15|0|0", "矿泉水|9|0|0", "按摩|100|0|200"};
        QTest::newRow("net amount") << "2" << QStringList{"可乐|15|0|0", "矿泉水|6|0|0", "按摩|80|0|200"};
        QTest::newRow("unknown measure") << "x" << QStringList{"可乐|3|0|0", "矿泉水|3|0|0", "按摩|1|0|2"};
        // clang-format on
    }
    void itemsPerDay() {
        QFETCH(QString, measure);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedReportClub();
        const ReportTable t = pro_XMXSDuiBiFx(kSep1, kSep3, measure);
        QCOMPARE(t.columns, (QStringList{"OrderID", "ItemCode", "ItemName", "ItemMoney1",
                                         "ItemMoney2", "ItemMoney3"}));
        QCOMPARE(rowsOf(t, {"ItemName", "ItemMoney1", "ItemMoney2", "ItemMoney3"}), rows);
    }

    void revenuePerDay() {
        test::TestDatabase fixture;
        test::seedReportClub();
        const ReportTable t = pro_YYDuiBiFx(kSep1, kSep3);
        QCOMPARE(rowsOf(t, t.columns),
                 (QStringList{"1|A01|可乐|15|0|0", "2|A02|矿泉水|6|0|0", "3|B01|按摩|80|0|200"}));
        const ReportTable reversed = pro_YYDuiBiFx(kSep3, kSep1);
        QCOMPARE(reversed.columns, (QStringList{"OrderID", "ItemCode", "ItemName"}));
        QCOMPARE(reversed.rowCount(), 0);
        QCOMPARE(pro_YYDuiBiFx(QDate(2014, 7, 1), QDate(2014, 7, 31)).columns.size(), 3 + 31);
    }

    // An item no longer in the item table keeps its day sums, under order 0 without a name.
    void revenuePerDayOfRemovedItem() {
        test::TestDatabase fixture;
        test::seedReportClub();
        db::execute(QStringLiteral(
            "INSERT INTO SY_ItemDaySum (CheckDate, BanCiCode, CheckOutUser, ItemCode, number, "
            "ListMoney, NetMoney, SaleLines) VALUES ('2014-09-02', '9', 'x', 'Z99', 1, 7, 7, 1), "
            "('2014-09-03', '9', 'x', 'Z99', 1, 2.5, 2.5, 1)"));
        QCOMPARE(rowsOf(pro_YYDuiBiFx(kSep1, kSep3), {"OrderID", "ItemCode", "ItemName",
                                                      "ItemMoney1", "ItemMoney2", "ItemMoney3"}),
                 (QStringList{"0|Z99||0|7|2.5", "1|A01|可乐|15|0|0", "2|A02|矿泉水|6|0|0",
                              "3|B01|按摩|80|0|200"}));
    }

    // Trial balance: payment types in their order, then the fixed debit entries; item types,
    // then the service charge; the shorter side padded; both sides equal.
    void trialBalance() {
        test::TestDatabase fixture;
        test::seedReportClub();
        const ReportTable t = Pro_CWSSPH(kSep1, kSep3);
        QCOMPARE(t.columns, (QStringList{"ID", "ItemCode", "ItemName", "ItemMoney", "DF_ID",
                                         "DF_ItemCode", "DF_ItemName", "DF_ItemMoney"}));
        QCOMPARE(rowsOf(t, t.columns),
                 (QStringList{"1|Cash|现金|50|1|01|饮料|24", "2|CzCard|会员卡|34.5|2|02|服务|300",
                              "3|GuaZhang|挂账|150|3|FWF|服务费|9", "4|YK|银行卡|4||||",
                              "5|WX|微信支付|50||||", "6|XYK|信用卡|6||||",
                              "7|YJDK|押金抵扣|10||||", "8|ZS|赠送|3||||", "9|XMZK|项目折扣|20||||",
                              "10|ZEZK|总额折扣|4||||", "11|ML|抹零|1.5||||"}));
        double debit = 0, credit = 0;
        for (int r = 0; r < t.rowCount(); ++r) {
            debit += money(t, r, "ItemMoney");
            credit += money(t, r, "DF_ItemMoney");
        }
        QCOMPARE(debit, 333.0);
        QCOMPARE(credit, 333.0);
        QVERIFY(t.value(5, "DF_ID").isNull());
        // A range without checkouts still lists the fixed entries, all 0.
        QCOMPARE(
            rowsOf(Pro_CWSSPH(kSep2, kSep2), {"ItemName", "ItemMoney", "DF_ItemName"}),
            (QStringList{"押金抵扣|0|服务费", "赠送|0|", "项目折扣|0|", "总额折扣|0|", "抹零|0|"}));
    }

    // Decision analysis: day, month and year to date against the year before.
    void decisionAnalysis() {
        test::TestDatabase fixture;
        test::seedReportClub();
        const ReportTable t = pro_YYJCFX(kSep3);
        QCOMPARE(rowsOf(t, t.columns),
                 (QStringList{"1|A01|可乐|0|15|15|20|20|20|-25.00%", "2|A02|矿泉水|0|6|6|0|0|0|",
                              "3|B01|按摩|200|280|280|0|0|100|180.00%"}));
    }

    // Every item with a day sum in the year to date is listed, also one no longer in the item
    // table (its code last, under order 0) and one whose sums add up to nothing; an item sold
    // only after the day or between the two years' periods is not.
    void decisionAnalysisItemsOfTheYear() {
        test::TestDatabase fixture;
        test::seedReportClub();
        const auto daySum = [](const char* day, const char* item, double net) {
            db::execute(
                QStringLiteral("INSERT INTO SY_ItemDaySum (CheckDate, BanCiCode, "
                               "CheckOutUser, ItemCode, number, ListMoney, NetMoney, "
                               "SaleLines) VALUES (:d, '9', 'x', :i, 1, :n, :n, 1)"),
                {{"d", QString::fromLatin1(day)}, {"i", QString::fromLatin1(item)}, {"n", net}});
        };
        daySum("2014-09-02", "Z99", 7);
        daySum("2014-09-03", "Z99", 1.5);
        daySum("2014-09-01", "Z96", 0);
        daySum("2014-09-04", "Z97", 5);
        daySum("2013-12-31", "Z98", 5);
        QCOMPARE(rowsOf(pro_YYJCFX(kSep3), {"OrderID", "ItemCode", "ItemName", "ItemMoney",
                                            "MonthItemMoney", "YearItemMoney"}),
                 (QStringList{"0|Z96||0|0|0", "0|Z99||1.5|8.5|8.5", "1|A01|可乐|0|15|15",
                              "2|A02|矿泉水|0|6|6", "3|B01|按摩|200|280|280"}));
    }

    // The month and year to date of both years at days around the months of the club's
    // checkouts: the months before the day's month of the year add to its month to date, a
    // day in January has none before it, and a year without sales lists nothing of it.
    void decisionAnalysisAcrossMonths_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("rows"); // ItemCode|Month|Year|LastMonth|LastYear
        QTest::newRow("next month")
            << QDate(2014, 10, 1) << QStringList{"A01|0|20|0|20", "A02|0|6|0|0", "B01|0|280|0|100"};
        QTest::newRow("month of the sales")
            << QDate(2014, 9, 4)
            << QStringList{"A01|20|20|20|20", "A02|6|6|0|0", "B01|280|280|0|100"};
        QTest::newRow("last year's January only")
            << QDate(2014, 2, 1) << QStringList{"B01|0|0|0|100"};
        QTest::newRow("end of a year")
            << QDate(2013, 12, 31) << QStringList{"A01|0|20|0|0", "B01|0|100|0|0"};
        QTest::newRow("no sales either year") << QDate(2015, 1, 20) << QStringList{};
    }
    void decisionAnalysisAcrossMonths() {
        QFETCH(QDate, day);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedReportClub();
        QCOMPARE(rowsOf(pro_YYJCFX(day), {"ItemCode", "MonthItemMoney", "YearItemMoney",
                                          "LastMonthItemMoney", "LastYearItemMoney"}),
                 rows);
    }

    void yearBeforeAndGrowth() {
        QCOMPARE(sameDayYearBefore(QDate(2016, 2, 29)), QDate(2015, 2, 28));
        QCOMPARE(sameDayYearBefore(QDate(2015, 3, 1)), QDate(2014, 3, 1));
        QCOMPARE(growthRate(150, 100), QString("50.00%"));
        QCOMPARE(growthRate(0, 100), QString("-100.00%"));
        QCOMPARE(growthRate(10, 3), QString("233.33%"));
        QCOMPARE(growthRate(10, 0), QString());
        QCOMPARE(growthRate(10, -5), QString());
    }

    // Shift hand-over: every field for the day, by shift, by user and a day without
    // checkouts. A private-training purchase counts in the shift of its card-ledger row.
    void shiftHandover_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("row");
        // clang-format off
        QTest::newRow("whole day") << kSep1 << "" << "" << "2014-09-01|124|3|20|9|110|4|1.5|94.5|150|100|50|20|500|900|20";
        QTest::newRow("shift 1") << kSep1 << "1" << "" << "2014-09-01|113|3|20|9|99|4|0.5|84.5|100|100|0|20|300|900|20";
        QTest::newRow("shift 10") << kSep1 << "10" << "" << "2014-09-01|11|0|0|0|11|0|1|10|50|0|50|0|200|0|0";
        QTest::newRow("shift 1 of user u2") << kSep1 << "1" << "u2" << "2014-09-01|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0";
        QTest::newRow("user u1") << kSep1 << "" << "u1" << "2014-09-01|113|3|20|9|99|4|0.5|84.5|100|100|0|20|300|900|20";
        QTest::newRow("no checkouts") << kSep2 << "" << "" << "2014-09-02|0|0|0|0|0|0|0|0|30|0|30|0|0|0|0";
        // clang-format on
    }
    void shiftHandover() {
        QFETCH(QDate, day);
        QFETCH(QString, shift);
        QFETCH(QString, user);
        QFETCH(QString, row);
        test::TestDatabase fixture;
        test::seedReportClub();
        test::addTrainingPurchaseLedger();
        const ReportTable t = pro_SYJB(day, shift, user);
        QCOMPARE(t.columns, QStringList{"CheckDate"} + fields(10, 150));
        QCOMPARE(rowsOf(t, t.columns), QStringList{row});
        QCOMPARE(money(t, 0, "Field90"), money(t, 0, "Field100") + money(t, 0, "Field110"));
    }

    // The payment grid: exact shift and user when given, every checkout of the day when not.
    void shiftPayments_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("whole day") << kSep1 << "" << "" << QStringList{"Cash|现金|50", "CzCard|会员卡|34.5", "XYK|信用卡|6", "YK|银行卡|4"};
        QTest::newRow("shift 1 only") << kSep1 << "1" << "" << QStringList{"Cash|现金|50", "CzCard|会员卡|34.5"};
        QTest::newRow("shift 10") << kSep1 << "10" << "" << QStringList{"XYK|信用卡|6", "YK|银行卡|4"};
        QTest::newRow("user u2") << kSep1 << "" << "u2" << QStringList{"XYK|信用卡|6", "YK|银行卡|4"};
        QTest::newRow("without shift") << kSep3 << "" << "" << QStringList{"GuaZhang|挂账|150", "WX|微信支付|50"};
        QTest::newRow("no checkouts") << kSep2 << "" << "" << QStringList{};
        // clang-format on
    }
    void shiftPayments() {
        QFETCH(QDate, day);
        QFETCH(QString, shift);
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedReportClub();
        QCOMPARE(paymentsOf(day, shift, user), rows);
    }

    // A history imported with one checkout time for every checkout (the statistics then call
    // the checkout-time index useless): the hand-over still reads the day's checkouts through
    // that index on SQLite, and its figures leave the imported checkouts out.
    void shiftHandoverBesideImportedHistory() {
        test::TestDatabase fixture;
        test::seedReportClub();
        const QString importTime = test::TestDatabase::usingPostgres()
                                       ? QStringLiteral("TIMESTAMP '2013-01-01 00:00:00'")
                                       : QStringLiteral("'2013-01-01 00:00:00'");
        const QString series =
            test::TestDatabase::usingPostgres()
                ? QStringLiteral("SELECT i FROM generate_series(1, 3000) AS g(i)")
                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                                 "n WHERE i < 3000) SELECT i FROM n");
        db::execute(
            QStringLiteral("INSERT INTO SY_CheckOrder (vouCode, vouDate, ItemMoney, TotalMoney, "
                           "RealMoney, BanCiCode, CheckOutUser, CheckOutDateTime, "
                           "isCheckOut) SELECT 'IMP' || CAST(i AS TEXT), %1, 10, 10, 10, '1', "
                           "'u1', %1, 'y' FROM (%2) s")
                .arg(importTime, series));
        db::execute(QStringLiteral("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, "
                                   "CheckoutMoney) SELECT 'IMP' || CAST(i AS TEXT), 'Cash', 10 "
                                   "FROM (%1) s")
                        .arg(series));
        db::execute(QStringLiteral("ANALYZE"));

        QCOMPARE(rowsOf(pro_SYJB(kSep1, {}, {}), QStringList{"CheckDate"} + fields(10, 150)),
                 QStringList{"2014-09-01|124|3|20|9|110|4|1.5|94.5|150|100|50|20|500|900|20"});
        QCOMPARE(paymentsOf(kSep1, {}, {}), (QStringList{"Cash|现金|50", "CzCard|会员卡|34.5",
                                                         "XYK|信用卡|6", "YK|银行卡|4"}));
        if (test::TestDatabase::usingPostgres())
            return;
        const BoundQuery q = shiftPaymentsQuery(kSep1, {}, {});
        db::Sql plan(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql);
        plan.bind(q.binds).exec();
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(steps.join('|').contains("ix_SY_CheckOrder_CheckOutCover (CheckOutDateTime>? "
                                          "AND CheckOutDateTime<?)"),
                 qPrintable(steps.join('|')));
    }

    // The credit-card payment type is there once, also after the migration ran before.
    void creditCardSeeded() {
        test::TestDatabase fixture;
        QCOMPARE(db::scalar("SELECT CheckoutTypeName FROM Sys_CheckoutType WHERE "
                            "CheckoutTypeCode = 'XYK'")
                     .toString(),
                 QString("信用卡"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'XYK'")
                     .toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TstReportProcedures)
#include "tst_report_procedures.moc"
