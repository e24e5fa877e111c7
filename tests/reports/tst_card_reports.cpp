#include "CardFixture.h"
#include "db/Sql.h"
#include "reports/procedures/MemberCardReports.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::reports;

namespace {

const QDate kJul1(2014, 7, 1);
const QDate kJul3(2014, 7, 3);

QStringList rowTexts(const ReportTable& t) {
    QStringList out;
    for (const QVariantList& row : t.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                      : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

MemberFilter filterOf(const QString& card, const QString& name, int kind, const QString& type) {
    return MemberFilter{card, name, kind, type};
}

} // namespace

Q_DECLARE_METATYPE(vadu::reports::MemberFilter)

// The member month report's rows of the fixture for 07-01..07-03, one per member.
struct MonthRows {
    QString m1 = "M1|张三|金卡|340|1000|200|100|30|0|70|100|1540";
    QString m2 = "M2|张四|金卡|320|0|0|0|0|20|0|20|300";
    QString m3 = "M3|李五|银卡|0|450|50|0|0|0|0|0|500";
    QString m5 = "M5|赵%七|金卡|50|0|0|0|0|0|0|0|50";
    QString m6 = "M6|钱八|银卡|0|0|0|0|0|0|0|0|0";
};

class TstCardReports : public QObject {
    Q_OBJECT

private slots:
    void memberMonth_data() {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<MemberFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        const MonthRows r;
        const QString &m1 = r.m1, &m2 = r.m2, &m3 = r.m3, &m5 = r.m5, &m6 = r.m6;
        // clang-format off
        QTest::newRow("all") << kJul3 << MemberFilter{} << QStringList{m1, m2, m3, m5, m6};
        QTest::newRow("card") << kJul3 << filterOf(" M2 ", "", 0, "") << QStringList{m2};
        QTest::newRow("name prefix") << kJul3 << filterOf("", " 张", 0, "") << QStringList{m1, m2};
        QTest::newRow("percent is a character") << kJul3 << filterOf("", "赵%", 0, "") << QStringList{m5};
        QTest::newRow("percent matches nothing else") << kJul3 << filterOf("", "%", 0, "") << QStringList{};
        QTest::newRow("quote") << kJul3 << filterOf("", "张'", 0, "") << QStringList{};
        QTest::newRow("kind 时段卡") << kJul3 << filterOf("", "", 3, "") << QStringList{m5};
        QTest::newRow("card type") << kJul3 << filterOf("", "", 0, "02") << QStringList{m3, m6};
        QTest::newRow("one day: later members left out")
            << kJul1 << MemberFilter{}
            << QStringList{"M1|张三|金卡|340|1000|200|0|30|30|1510",
                           "M2|张四|金卡|320|0|0|0|0|0|320", "M5|赵%七|金卡|50|0|0|0|0|0|50",
                           "M6|钱八|银卡|0|0|0|0|0|0|0"};
        // clang-format on
    }
    void memberMonth() {
        QFETCH(QDate, end);
        QFETCH(MemberFilter, filter);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedCardClub();
        const ReportTable t = pro_MemberMonthXF(kJul1, end, filter);
        QCOMPARE(rowTexts(t), rows);
        // LastYuE + Cz + Zs + Zz − XFTotal = YuE on every row; the day columns add up.
        for (int r = 0; r < t.rowCount(); ++r) {
            double days = 0;
            for (int n = 1; n <= int(kJul1.daysTo(end)) + 1; ++n)
                days += t.value(r, QStringLiteral("XFMoney%1").arg(n)).toDouble();
            QCOMPARE(days, t.value(r, "XFMoneyTotal").toDouble());
            QCOMPARE(t.value(r, "LastYuE").toDouble() + t.value(r, "CzMoney").toDouble() +
                         t.value(r, "ZsMoney").toDouble() + t.value(r, "ZzMoney").toDouble() -
                         t.value(r, "XFMoneyTotal").toDouble(),
                     t.value(r, "YuE").toDouble());
        }
    }

    // Spending in the range of cards the report does not list (registered after the end date,
    // outside the filter, or without a member row) shows nowhere.
    void memberMonthLeavesOutUnlistedCards_data() {
        QTest::addColumn<MemberFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        const MonthRows r;
        const QString &m1 = r.m1, &m2 = r.m2, &m3 = r.m3, &m5 = r.m5, &m6 = r.m6;
        QTest::newRow("all") << MemberFilter{} << QStringList{m1, m2, m3, m5, m6};
        QTest::newRow("card registered later") << filterOf("M4", "", 0, "") << QStringList{};
        QTest::newRow("card without member") << filterOf(" M9 ", "", 0, "") << QStringList{};
        QTest::newRow("other card") << filterOf("M2", "", 0, "") << QStringList{m2};
        QTest::newRow("other type") << filterOf("", "", 0, "02") << QStringList{m3, m6};
        QTest::newRow("other name") << filterOf("", "李", 0, "") << QStringList{m3};
    }
    void memberMonthLeavesOutUnlistedCards() {
        QFETCH(MemberFilter, filter);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedCardClub();
        // M4's first month is August: its July comes in before it.
        test::addLedgerRow("L10", QDate(2014, 7, 2), "XF", "M4", -15, 0);
        test::addLedgerRow("L11", QDate(2014, 7, 2), "XF", "M9", -25, 0);
        QCOMPARE(rowTexts(pro_MemberMonthXF(kJul1, kJul3, filter)), rows);
    }

    // Several spendings of one card on one day show as the day's sum, rounded to cents once.
    void memberMonthSumsADaysSpendings() {
        test::TestDatabase fixture;
        test::seedCardClub();
        test::addLedgerRow("L12", kJul3, "XF", "M1", -5.004, 0);
        test::addLedgerRow("L13", kJul3, "XF", "M1", -4.001, 0);
        test::addLedgerRow("L14", kJul3, "XF", "M2", -0.005, 0);
        db::execute(QStringLiteral("UPDATE HY_Cardio SET MemberType = '1', CardTypeCode = '01' "
                                   "WHERE vouCode IN ('L12', 'L13', 'L14')"));
        const ReportTable t = pro_MemberMonthXF(kJul1, kJul3, MemberFilter{});
        QCOMPARE(t.value(0, "CardCode").toString(), QStringLiteral("M1"));
        QCOMPARE(t.value(0, "XFMoney3").toDouble(), 79.01);
        QCOMPARE(t.value(0, "XFMoneyTotal").toDouble(), 109.01);
        QCOMPARE(t.value(1, "CardCode").toString(), QStringLiteral("M2"));
        QCOMPARE(t.value(1, "XFMoney2").toDouble(), 20.0);
        QCOMPARE(t.value(1, "XFMoney3").toDouble(), 0.01);
    }

    // Seven leading columns, one per day (1 = the begin date), then the total and the balance.
    void memberMonthColumns() {
        test::TestDatabase fixture;
        const ReportTable t = pro_MemberMonthXF(kJul1, kJul3, MemberFilter{});
        QCOMPARE(t.columns, (QStringList{"CardCode", "MemberName", "CardTypeName", "LastYuE",
                                         "CzMoney", "ZsMoney", "ZzMoney", "XFMoney1", "XFMoney2",
                                         "XFMoney3", "XFMoneyTotal", "YuE"}));
        QCOMPARE(pro_MemberMonthXF(kJul3, kJul1, MemberFilter{}).rowCount(), 0);
    }

    void sanLv_data() {
        QTest::addColumn<MemberFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("all") << MemberFilter{}
                             << QStringList{"1|01|金卡|3|0|3|1|33.33|1|33.33|1|33.33",
                                            "2|02|银卡|1|1|2|0|0|0|0|1|50",
                                            "3|03|空卡|0|0|0|0|0|0|0|0|0"};
        QTest::newRow("card type") << filterOf("", "", 0, "02") << QStringList{"2|02|银卡|1|1|2|0|0|0|0|1|50"};
        QTest::newRow("kind 计次卡")
            << filterOf("", "", 2, "")
            << QStringList{"1|01|金卡|0|0|0|0|0|0|0|0|0", "2|02|银卡|0|1|1|0|0|0|0|1|100",
                           "3|03|空卡|0|0|0|0|0|0|0|0|0"};
        // clang-format on
    }
    void sanLv() {
        QFETCH(MemberFilter, filter);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedCardClub();
        QCOMPARE(rowTexts(pro_CardTypeSanLv(kJul1, kJul3, filter)), rows);
    }

    // Up to a week the flags come from the ledger rows of the range, beyond it from the cards'
    // month figures; up to a month the visits are read once, beyond it asked per member.
    // Nothing happens in the fixture between 05-01 and 06-26 but M1's recharge of 06-20, so
    // ranges to 07-03 from 06-27, 06-21, 06-03 and 05-01 give the same rows every way (06-20
    // itself would count M1 as recharged).
    void sanLvShortAndLongRangesAgree_data() {
        QTest::addColumn<MemberFilter>("filter");
        QTest::newRow("all") << MemberFilter{};
        QTest::newRow("card type") << filterOf("", "", 0, "02");
        QTest::newRow("kind 计次卡") << filterOf("", "", 2, "");
    }
    void sanLvShortAndLongRangesAgree() {
        QFETCH(MemberFilter, filter);
        test::TestDatabase fixture;
        test::seedCardClub();
        const QStringList week = rowTexts(pro_CardTypeSanLv(QDate(2014, 6, 27), kJul3, filter));
        for (const QDate& begin : {QDate(2014, 6, 21), QDate(2014, 6, 3), QDate(2014, 5, 1)})
            QCOMPARE(rowTexts(pro_CardTypeSanLv(begin, kJul3, filter)), week);
    }

    void czXf_data() {
        QTest::addColumn<MemberFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        const QString gold =
            "1|01|金卡|0|0|0|0|0|0|710|1000|200|1200|120|1890|1000|200|1200|120|1890";
        const QString silver = "2|02|银卡|1|450|50|500|0|500|0|0|0|0|0|0|450|50|500|0|500";
        // clang-format off
        QTest::newRow("all") << MemberFilter{} << QStringList{gold, silver, "3|03|空卡|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"};
        QTest::newRow("card type") << filterOf("", "", 0, "01") << QStringList{gold};
        QTest::newRow("kind 时段卡") << filterOf("", "", 3, "01") << QStringList{"1|01|金卡|0|0|0|0|0|0|50|0|0|0|0|50|0|0|0|0|50"};
        // clang-format on
    }
    void czXf() {
        QFETCH(MemberFilter, filter);
        QFETCH(QStringList, rows);
        test::TestDatabase fixture;
        test::seedCardClub();
        QCOMPARE(rowTexts(pro_CardTypeCzXf(kJul1, kJul3, filter)), rows);
    }
};

QTEST_GUILESS_MAIN(TstCardReports)
#include "tst_card_reports.moc"
