#include "CardFixture.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/MemberCardReports.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <array>
#include <vector>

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

// Corrections and later movements on top of the card club: a recharge taken back on the day
// it was made, a negative recharge in a month of its own after a gap, spending at the year's
// end and a recharge with a gift in the next year. The balances (CardYuE) stay as they are:
// the reports count back from them.
void seedLaterMovements() {
    test::seedCardClub();
    test::addLedgerRow("C1", QDate(2014, 7, 2), "CZ", "M3", -100, -10);
    test::addLedgerRow("C2", QDate(2014, 9, 15), "CZ", "M2", -50, 0);
    test::addLedgerRow("C3", QDate(2014, 12, 31), "XF", "M6", -15, 0);
    test::addLedgerRow("C4", QDate(2015, 2, 28), "CZ", "M1", 300, 30);
}

// `count` more members without ledger rows, of both types, some lost, expired or registered
// within the fixture's periods: with many members for its few ledger rows, a report reads the
// ledger rows of a recent range alone rather than every member's month figures.
void seedIdleMembers(int count) {
    for (int i = 0; i < count; ++i)
        test::seedMember(
            {.CardCode = QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')),
             .MemberType = QStringLiteral("1"),
             .CardTypeCode = i % 3 == 0 ? QStringLiteral("02") : QStringLiteral("01"),
             .MemberName = QStringLiteral("闲%1").arg(i),
             .CardStatus = i % 7 == 0 ? QStringLiteral("3") : QStringLiteral("1"),
             .CardYuE = 10.0 * (i % 5) + 0.25 * (i % 4),
             .CardEndDate = i % 4 == 0 ? QDate(2014, 7, 2) : QDate(2016, 1, 1),
             .CreateDateTime = QDateTime(QDate(2014, 1, 1).addDays(i * 2 % 400), QTime(12, 0))});
}

// The periods both card-type reports are checked over: single days at a month's start, inside
// one and on a correction, a few days, ranges across month ends and a gap of months, whole
// months, a year, a range ending the day before the last movement, and periods before and
// after every movement.
struct Period {
    const char* name;
    QDate begin, end;
};
const Period kPeriods[] = {
    {"day at a month's start", QDate(2014, 7, 1), QDate(2014, 7, 1)},
    {"day with a correction", QDate(2014, 7, 2), QDate(2014, 7, 2)},
    {"day of a negative recharge", QDate(2014, 9, 15), QDate(2014, 9, 15)},
    {"across a month's end", QDate(2014, 6, 20), QDate(2014, 7, 1)},
    {"few days", QDate(2014, 7, 1), QDate(2014, 7, 5)},
    {"few days across a month's end", QDate(2014, 6, 28), QDate(2014, 7, 2)},
    {"to the day before the last movement", QDate(2015, 2, 1), QDate(2015, 2, 27)},
    {"part of a month", QDate(2014, 7, 2), QDate(2014, 7, 20)},
    {"whole month", QDate(2014, 7, 1), QDate(2014, 7, 31)},
    {"across a gap of months", QDate(2014, 7, 3), QDate(2014, 9, 15)},
    {"year", QDate(2014, 1, 1), QDate(2014, 12, 31)},
    {"across the year's end", QDate(2014, 12, 31), QDate(2015, 2, 28)},
    {"after every movement", QDate(2015, 3, 1), QDate(2015, 3, 31)},
    {"before every movement", QDate(2013, 1, 1), QDate(2013, 12, 31)},
};

// Each period is checked with the fixture alone and with 20 and 300 idle members more; the
// members do not change between periods, so one database serves every period of a row.
void addIdleCounts() {
    QTest::addColumn<int>("idleMembers");
    for (int idle : {0, 20, 300})
        QTest::addRow("%d idle", idle) << idle;
}

std::vector<MemberFilter> checkedFilters() {
    return {MemberFilter{}, MemberFilter{"M1", {}, 0, {}}, MemberFilter{"M3", {}, 0, {}},
            MemberFilter{{}, {}, 0, "01"}, MemberFilter{{}, {}, 0, "02"}};
}

// A report's rows with every number to the cent (so that -0 and 0 read alike).
QStringList centTexts(const ReportTable& t) {
    QStringList out;
    for (const QVariantList& row : t.rows) {
        QStringList cells{row.at(0).toString(), row.at(1).toString(), row.at(2).toString()};
        for (qsizetype i = 3; i < row.size(); ++i)
            cells << QString::number(row.at(i).toDouble() + 0.0, 'f', 2);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Fails naming the period and the filter when a report's rows are not the ledger's.
void compareReport(const Period& p, const MemberFilter& filter, const QStringList& actual,
                   const QStringList& expected) {
    if (actual == expected)
        return;
    QFAIL(qPrintable(QStringLiteral("%1, card [%2] type [%3]:\n  report: %4\n  ledger: %5")
                         .arg(QString::fromUtf8(p.name), filter.cardCode, filter.cardTypeCode,
                              actual.join(QStringLiteral("; ")),
                              expected.join(QStringLiteral("; ")))));
}

// The period's days and the filter's card and card type, as the conditions below bind them.
QVariantMap periodBinds(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    return {{"bd", db::toDbDate(begin)},
            {"ed", db::toDbDate(end)},
            {"bt", db::toDbDateTime(QDateTime(begin, QTime(0, 0)))},
            {"et", db::toDbDateTime(QDateTime(end.addDays(1), QTime(0, 0)))},
            {"card", filter.cardCode},
            {"type", filter.cardTypeCode}};
}

// The members of a filter on a card or a card type (the only parts the checks below use).
QString filterConditions(const MemberFilter& filter) {
    QString sql;
    if (!filter.cardCode.isEmpty())
        sql += QStringLiteral(" AND m.CardCode = :card");
    if (!filter.cardTypeCode.isEmpty())
        sql += QStringLiteral(" AND m.CardTypeCode = :type");
    return sql;
}

struct TypeRow {
    QString orderId, code, name;
};

// The card types a report lists: every one, or the one asked for.
std::vector<TypeRow> typeRows(const QString& only) {
    db::Sql q(QStringLiteral("SELECT OrderID, CardTypeCode, CardTypeName FROM HY_CardType%1 ORDER "
                             "BY OrderID, CardTypeCode")
                  .arg(only.isEmpty() ? QString() : QStringLiteral(" WHERE CardTypeCode = :only")));
    q.bind({{"only", only}}).exec();
    std::vector<TypeRow> types;
    while (q.next())
        types.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return types;
}

QString cents(double v) {
    return QString::number(v + 0.0, 'f', 2);
}

// 卡类型充值消费 of every card type worked out from each member's balance and its card's ledger
// rows, without the month figures.
QStringList czXfFromLedger(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    const QString sum = QStringLiteral(
        "(SELECT COALESCE(SUM(%1), 0) FROM HY_Cardio a WHERE a.CardCode = m.CardCode AND %2)");
    const QString inRange =
        QStringLiteral("a.vouDate >= :bd AND a.vouDate <= :ed AND a.bill_no = ");
    db::Sql q(QStringLiteral("SELECT m.CardTypeCode, CASE WHEN m.CreateDateTime IS NULL OR "
                             "m.CreateDateTime < :bt THEN 1 ELSE 0 END, COALESCE(m.CardYuE, 0), "
                             "%1, %2, %3, %4, %5 FROM HY_Member m WHERE (m.CreateDateTime IS NULL "
                             "OR m.CreateDateTime < :et)%6")
                  .arg(sum.arg(QStringLiteral("COALESCE(a.AddMoney, 0)"),
                               inRange + QStringLiteral("'CZ'")),
                       sum.arg(QStringLiteral("COALESCE(a.ZsMoney, 0)"),
                               inRange + QStringLiteral("'CZ'")),
                       sum.arg(QStringLiteral("COALESCE(a.AddMoney, 0)"),
                               inRange + QStringLiteral("'XF'")),
                       sum.arg(QStringLiteral("COALESCE(a.AddMoney, 0)"),
                               QStringLiteral("a.vouDate > :ed")),
                       sum.arg(QStringLiteral("COALESCE(a.AddMoney, 0)"),
                               QStringLiteral("a.vouDate >= :bd")),
                       filterConditions(filter)));
    q.bind(periodBinds(begin, end, filter)).exec();
    // Per card type, new cards [0] and old ones [1]: count, Ss, Zs, Sc, Xf, YuE, LastYuE.
    QHash<QString, std::array<std::array<double, 7>, 2>> sums;
    while (q.next()) {
        auto& s = sums[q.value(0).toString()][q.value(1).toInt()];
        const double balance = q.value(2).toDouble();
        const double sc = q.value(3).toDouble(), zs = q.value(4).toDouble();
        const double add[] = {1,
                              sc - zs,
                              zs,
                              sc,
                              -q.value(5).toDouble(),
                              balance - q.value(6).toDouble(),
                              balance - q.value(7).toDouble()};
        for (size_t i = 0; i < 7; ++i)
            s[i] += add[i];
    }
    QStringList rows;
    for (const TypeRow& t : typeRows(filter.cardTypeCode)) {
        const auto both = sums.value(t.code);
        const auto& n = both[0];
        const auto& o = both[1];
        QStringList cells{t.orderId, t.code, t.name};
        for (size_t i = 0; i < 6; ++i)
            cells << cents(n[i]);
        cells << cents(o[6]);
        for (size_t i = 1; i < 6; ++i)
            cells << cents(o[i]);
        for (size_t i = 1; i < 6; ++i)
            cells << cents(n[i] + o[i]);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// 卡类型三率报表 of every card type worked out from the members, their ledger rows and visits.
QStringList sanLvFromLedger(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    const QString kind = QStringLiteral(
        "CASE WHEN EXISTS (SELECT 1 FROM HY_Cardio a WHERE a.CardCode = m.CardCode AND "
        "a.bill_no = '%1' AND a.vouDate >= :bd AND a.vouDate <= :ed) THEN 1 ELSE 0 END");
    db::Sql q(QStringLiteral(
                  "SELECT m.CardTypeCode, CASE WHEN m.CreateDateTime IS NULL OR m.CreateDateTime "
                  "< :bt THEN 1 ELSE 0 END, CASE WHEN COALESCE(m.CardStatus, '') = '3' THEN 1 "
                  "ELSE 0 END, CASE WHEN m.CardEndDate < :ed THEN 1 ELSE 0 END, %1, %2, CASE "
                  "WHEN EXISTS (SELECT 1 FROM SY_OpenOrder o WHERE o.CardCode = m.CardCode AND "
                  "o.vouDate >= :bt AND o.vouDate < :et AND COALESCE(o.isCancel, 'n') = 'n') "
                  "THEN 1 ELSE 0 END FROM HY_Member m WHERE (m.CreateDateTime IS NULL OR "
                  "m.CreateDateTime < :et)%3")
                  .arg(kind.arg(QStringLiteral("CZ")), kind.arg(QStringLiteral("XF")),
                       filterConditions(filter)));
    q.bind(periodBinds(begin, end, filter)).exec();
    struct Counts {
        double qm = 0, qc = 0, xk = 0, xm = 0, ls = 0;
    };
    QHash<QString, Counts> counts;
    while (q.next()) {
        Counts& c = counts[q.value(0).toString()];
        const bool old = q.value(1).toInt() == 1, lost = q.value(2).toInt() == 1;
        const bool ending = q.value(3).toInt() == 1, recharged = q.value(4).toInt() == 1;
        const bool spent = q.value(5).toInt() == 1, visited = q.value(6).toInt() == 1;
        c.qm += 1;
        c.qc += old ? 1 : 0;
        c.xk += old && recharged ? 1 : 0;
        c.xm += !lost && !spent && !visited ? 1 : 0;
        c.ls += lost || (ending && !recharged) ? 1 : 0;
    }
    const auto rate = [](double part, double whole) {
        return whole == 0 ? 0.0 : 100 * part / whole;
    };
    QStringList rows;
    for (const TypeRow& t : typeRows(filter.cardTypeCode)) {
        const Counts c = counts.value(t.code);
        rows << QStringList{t.orderId,
                            t.code,
                            t.name,
                            cents(c.qc),
                            cents(c.qm - c.qc),
                            cents(c.qm),
                            cents(c.xk),
                            cents(rate(c.xk, c.qc)),
                            cents(c.xm),
                            cents(rate(c.xm, c.qm)),
                            cents(c.ls),
                            cents(rate(c.ls, c.qm))}
                    .join(QLatin1Char('|'));
    }
    return rows;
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

    // Whatever a period asks of the month figures (whole months, the ledger rows at its edges,
    // a card's latest month), both reports give what the ledger rows and balances give.
    // Over every period, at every club size (with many members for its ledger rows a report
    // reads the ledger rows of a recent range alone, with few it reads each member's month
    // figures), and for the whole club, one card and one card type.
    void czXfFollowsTheLedger_data() { addIdleCounts(); }
    void czXfFollowsTheLedger() {
        QFETCH(int, idleMembers);
        test::TestDatabase fixture;
        seedLaterMovements();
        seedIdleMembers(idleMembers);
        for (const Period& p : kPeriods)
            for (const MemberFilter& filter : checkedFilters()) {
                compareReport(p, filter, centTexts(pro_CardTypeCzXf(p.begin, p.end, filter)),
                              czXfFromLedger(p.begin, p.end, filter));
                if (QTest::currentTestFailed())
                    return;
            }
    }
    void sanLvFollowsTheLedger_data() { addIdleCounts(); }
    void sanLvFollowsTheLedger() {
        QFETCH(int, idleMembers);
        test::TestDatabase fixture;
        seedLaterMovements();
        seedIdleMembers(idleMembers);
        for (const Period& p : kPeriods)
            for (const MemberFilter& filter : checkedFilters()) {
                compareReport(p, filter, centTexts(pro_CardTypeSanLv(p.begin, p.end, filter)),
                              sanLvFromLedger(p.begin, p.end, filter));
                if (QTest::currentTestFailed())
                    return;
            }
    }

    // The reports plan their own read without parallel workers; the connection's later
    // statements are planned as before.
    void cardTypeReportsLeaveTheSessionsPlanningAlone() {
        test::TestDatabase fixture;
        if (db::Database::dialect().isSqlite())
            QSKIP("a PostgreSQL setting");
        test::seedCardClub();
        const QString setting =
            QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')");
        const QVariant before = db::scalar(setting);
        QCOMPARE(pro_CardTypeCzXf(kJul1, kJul3, MemberFilter{}).rowCount(), 3);
        QCOMPARE(pro_CardTypeSanLv(kJul1, kJul3, MemberFilter{}).rowCount(), 3);
        QCOMPARE(db::scalar(setting), before);
    }
};

QTEST_GUILESS_MAIN(TstCardReports)
#include "tst_card_reports.moc"
