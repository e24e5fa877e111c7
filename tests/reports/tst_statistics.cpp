/*
 * Checks the statistics and analysis query builders against a seeded database. Each test opens its
 * own TestDatabase fixture, adds members, staff, ledger or locker rows through the test helpers,
 * builds a query (grouping, drill-down, resignation, card type or warning), executes it, and
 * compares the rows with counts worked out by hand from the seed. The helpers groups, column and
 * total run a built BoundSql and turn its rows into plain values; column sorts, so only membership
 * is compared. The fixed kToday is passed as the run day, so ages and date windows give the same
 * results whenever the tests run.
 */
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/services/CardLedgerDaySums.h"
#include "members/rules/MemberFilter.h"
#include "reports/StatsFixture.h"
#include "reports/analysis/AnalysisConditions.h"
#include "reports/analysis/AnalysisDimensions.h"
#include "reports/analysis/CardTypeAnalysis.h"
#include "reports/analysis/EarlyWarnings.h"
#include "staff/StaffFixture.h"
#include "staff/personnel/StaffList.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::reports;

namespace {

// One row of a grouping query, read by position: code, display name, sex name and head count. The
// sex is "All" when the run does not split by sex, and empty for people without a sex.
struct Group {
    QString code;
    QString name;
    QString sex;
    int count;
};

// Executes the grouping query of a run and keeps its rows in the order the query returns them.
// This is why tests that check group order use it directly, without sorting.
std::vector<Group> groups(const GroupingRun& run) {
    const BoundSql q = groupingQuery(run);
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    std::vector<Group> out;
    while (sql.next())
        out.push_back({sql.value(0).toString(), sql.value(1).toString(), sql.value(2).toString(),
                       sql.value(3).toInt()});
    return out;
}

// Reads one named column from every row and sorts the values as text. Drill-down checks therefore
// compare sets of cards, not the query's order; for example, the "Money" values 30 and 20 come
// back as "20", "30".
QStringList column(const BoundSql& q, const QString& field) {
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    QStringList out;
    while (sql.next())
        out << sql.value(field).toString();
    out.sort();
    return out;
}

// Adds up the counts of all groups. With no filter, this equals the number of people the run
// covers.
int total(const GroupingRun& run) {
    int n = 0;
    for (const Group& g : groups(run))
        n += g.count;
    return n;
}

// A fixed run day. Ages and the 30-day windows in the warning tests are counted from here.
const QDate kToday(2026, 12, 12);

// Five members covering the filter kinds.
void seedMembers() {
    // A1 and A2 have balances of 1500 and 1499, on either side of the 1500 bound. Their zodiac is
    // stored as "3" and "03", to test matching with or without the leading zero.
    test::seedCardTypes();
    test::addMember("A1", {{"MemberName", "张三"},
                           {"Sex", "1"},
                           {"SX", "3"},
                           {"CardYuE", 1500.0},
                           {"Birthday", db::toDbDate(QDate(1990, 3, 5))}});
    test::addMember("A2", {{"MemberName", "张四"},
                           {"Sex", "2"},
                           {"SX", "03"},
                           {"CardYuE", 1499.0},
                           {"Birthday", db::toDbDate(QDate(1985, 3, 31))}});
    // Created at 23:59 two days before kToday; this is the only member with a creation time inside
    // the one-sided date range.
    test::addMember("A3", {{"MemberName", "李五"},
                           {"Sex", "1"},
                           {"SX", "12"},
                           {"CardYuE", 0.0},
                           {"Birthday", db::toDbDate(QDate(2000, 4, 1))},
                           {"CreateDateTime",
                            db::toDbDateTime(QDateTime(QDate(2026, 12, 10), QTime(23, 59)))}});
    // The names contain LIKE wildcard characters. A prefix of "王_" must match A4 only; it would
    // match A5 too if "_" were left as a wildcard.
    test::addMember("A4", {{"MemberName", "王_六"}, {"CardYuE", -5.0}});
    test::addMember("A5", {{"MemberName", "王%七"}, {"CardTypeCode", "02"}, {"MemberType", "2"}});
}

} // namespace

class TstStatistics : public QObject {
    Q_OBJECT

private slots:
    // Each row fills one filter kind on a column and lists the cards expected to pass. A zero
    // lower and upper bound means no range is added.
    void memberFilterKinds_data() {
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QDate>("dateFrom");
        QTest::addColumn<QStringList>("cards");
        const QStringList all{"A1", "A2", "A3", "A4", "A5"};
        // clang-format off
        QTest::newRow("nothing") << "" << "" << 0.0 << 0.0 << QDate() << all;
        // The surrounding spaces of the typed text are trimmed before the equality match.
        QTest::newRow("equality") << "CardCode" << " A2 " << 0.0 << 0.0 << QDate() << QStringList{"A2"};
        QTest::newRow("prefix") << "MemberName" << "张" << 0.0 << 0.0 << QDate() << QStringList{"A1", "A2"};
        QTest::newRow("prefix with wildcard characters") << "MemberName" << "王_" << 0.0 << 0.0 << QDate() << QStringList{"A4"};
        QTest::newRow("one-sided date range") << "" << "" << 0.0 << 0.0 << QDate(2026, 12, 10) << QStringList{"A3"};
        QTest::newRow("number bound 0 adds nothing") << "CardYuE" << "" << 0.0 << 0.0 << QDate() << all;
        // The lower bound is inclusive: 1500 keeps A1 (1500.0) and drops A2 (1499.0).
        QTest::newRow("number bound 1500") << "CardYuE" << "" << 1500.0 << 0.0 << QDate() << QStringList{"A1"};
        // An upper bound alone keeps A4's negative balance and A5's default balance.
        QTest::newRow("upper bound 1500") << "CardYuE" << "" << 0.0 << 1500.0 << QDate() << QStringList{"A1", "A2", "A3", "A4", "A5"};
        QTest::newRow("list item") << "Sex" << "1" << 0.0 << 0.0 << QDate() << QStringList{"A1", "A3"};
        // An empty text means no list filter is added, which corresponds to choosing 全部 on the
        // page.
        QTest::newRow("list 全部") << "Sex" << "" << 0.0 << 0.0 << QDate() << all;
        QTest::newRow("zodiac with or without zero") << "SX" << "03" << 0.0 << 0.0 << QDate() << QStringList{"A1", "A2"};
        QTest::newRow("zodiac without zero") << "SX" << "3" << 0.0 << 0.0 << QDate() << QStringList{"A1", "A2"};
        // clang-format on
    }
    void memberFilterKinds() {
        QFETCH(QString, columnName);
        QFETCH(QString, text);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QDate, dateFrom);
        QFETCH(QStringList, cards);
        test::TestDatabase fixture;
        seedMembers();
        members::MemberFilter filter;
        if (!text.isEmpty())
            filter.texts.insert(columnName, text);
        // Only a non-zero bound adds a range. This is how the "number bound 0 adds nothing" row
        // leaves every member in.
        if (lower > 0 || upper > 0)
            filter.ranges.insert(columnName, {lower, upper});
        if (dateFrom.isValid())
            filter.dates.insert(QStringLiteral("CreateDateTime"), {dateFrom, std::nullopt});
        // Dimension 0 without a sex split: the groups must still add up to every filtered member.
        GroupingRun run{AnalysisView::Members, 0, false, memberConditions(filter), kToday};
        QCOMPARE(total(run), int(cards.size()));
        // The drill-down of each group lists exactly the people counted.
        QStringList listed;
        // Drilling into each group with its own code and sex must give back exactly the filtered
        // cards. This ties the drill-down conditions to the grouping conditions.
        for (const Group& g : groups(run))
            listed << column(drillDownQuery(run, g.code, g.sex), QStringLiteral("CardCode"));
        listed.sort();
        QCOMPARE(listed, cards);
    }

    // The birthday range of the three analysis pages compares month and day in any year, and
    // a start later in the year than its end wraps round the year end.
    void birthdayRangesWrapTheYearEnd_data() {
        // The birthday filters of the member, staff and resignation pages are given the same from
        // and to days. Each page must then list the same birthdays.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("born");
        // clang-format off
        QTest::newRow("within March") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QStringList{"0305", "0331"};
        QTest::newRow("both ends included") << QDate(2026, 3, 31) << QDate(2026, 4, 1) << QStringList{"0331", "0401"};
        // The start is later in the year than the end, so the range wraps: 20 December to 10
        // January takes 1225 and 0105, and leaves out March and April.
        QTest::newRow("across the year end") << QDate(2026, 12, 20) << QDate(2026, 1, 10) << QStringList{"0105", "1225"};
        QTest::newRow("to the year end") << QDate(2026, 12, 20) << QDate(2026, 12, 31) << QStringList{"1225"};
        // The years differ, but only month and day count; the result matches the 20 December to 10
        // January row.
        QTest::newRow("December to January whole") << QDate(2026, 12, 1) << QDate(2027, 1, 31) << QStringList{"0105", "1225"};
        // With only a start, the range runs to the year end and does not wrap into January.
        QTest::newRow("from only") << QDate(2026, 12, 20) << QDate() << QStringList{"1225"};
        // With only an end, the range runs from 1 January, so the bound 5 March is included.
        QTest::newRow("to only") << QDate() << QDate(2026, 3, 5) << QStringList{"0105", "0305"};
        // clang-format on
    }
    void birthdayRangesWrapTheYearEnd() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, born);
        test::TestDatabase fixture;
        test::seedCardTypes();
        test::seedStaffSetting();
        // The same month and day string is used as card code, staff code and birthday. A listed
        // code therefore shows at once which birthday matched.
        for (const QString md : {"0105", "0305", "0331", "0401", "1225"}) {
            const QDate birthday(1990, md.left(2).toInt(), md.mid(2).toInt());
            test::addMember(md, {{"Birthday", db::toDbDate(birthday)}});
            // Every staff member gets a leaving day. This puts them all in the resignation list as
            // well as in the staff count once employment is set to All.
            test::addStaff({md, md, "0101", "01", "01", QDate(2026, 5, 1)});
            db::execute("UPDATE HR_Personnel SET Birthday = :b WHERE pnl = :p",
                        {{"b", db::toDbDate(birthday)}, {"p", md}});
        }
        // Turns an invalid QDate from the test data into an absent bound.
        const auto bound = [](const QDate& d) {
            return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
        };
        // 会员统计分析
        members::MemberFilter members;
        members.birthdayFrom = bound(from);
        members.birthdayTo = bound(to);
        GroupingRun run{AnalysisView::Members, 0, false, memberConditions(members), kToday};
        QStringList listed;
        for (const Group& g : groups(run))
            listed << column(drillDownQuery(run, g.code, g.sex), QStringLiteral("CardCode"));
        listed.sort();
        QCOMPARE(listed, born);
        // 人事统计分析
        staff::StaffListFilter staff;
        staff.employment = staff::StaffListFilter::Employment::All;
        staff.birthdayFrom = bound(from);
        staff.birthdayTo = bound(to);
        // The staff check compares only the total. The staff grouping rows are not drilled into
        // here.
        QCOMPARE(total({AnalysisView::Staff, 0, false, staffConditions(staff), kToday}),
                 int(born.size()));
        // 员工离职分析
        const WhereText leavers = resignationConditions(staff);
        QCOMPARE(column(resignationDrillDownQuery(leavers, QVariant()), "pnl"), born);
    }

    // Dimension 4 groups by SF_Code. N1 has NULL and N2 has an empty string; both must behave as
    // the same empty group when drilled into.
    void nullAndEmptyGroupsListAlike() {
        test::TestDatabase fixture;
        test::seedCardTypes();
        test::addMember("N1");
        test::addMember("N2", {{"SF_Code", ""}});
        test::addMember("N3", {{"SF_Code", "110000"}});
        GroupingRun run{AnalysisView::Members, 4, false, {}, kToday};
        const auto g = groups(run);
        // NULL and '' still come out as two separate rows, plus the row for 110000, so there are
        // three groups.
        QCOMPARE(int(g.size()), 3);
        int emptyGroups = 0;
        for (const Group& group : g) {
            QCOMPARE(group.sex, QStringLiteral("All"));
            if (group.code.isEmpty()) {
                ++emptyGroups;
                // Each empty-code group, drilled into, lists both N1 and N2, because the
                // drill-down matches NULL and '' together.
                QCOMPARE(column(drillDownQuery(run, group.code, group.sex), "CardCode"),
                         (QStringList{"N1", "N2"}));
            }
        }
        QCOMPARE(emptyGroups, 2);
        // A drill-down with a NULL code compares as ''.
        QCOMPARE(column(drillDownQuery(run, QVariant(), QVariant()), "CardCode"),
                 (QStringList{"N1", "N2"}));
    }

    // Groups without a code (no birthday, no province, no dismissal type) come first on both
    // engines.
    void emptyGroupsComeFirst() {
        test::TestDatabase fixture;
        test::seedCardTypes();
        test::seedStaffSetting();
        test::addMember("E1");
        test::addMember("E2",
                        {{"SF_Code", "110000"}, {"Birthday", db::toDbDate(QDate(1990, 1, 1))}});
        // Dimension 2 (ages) and dimension 4 (SF_Code). E1 has neither a birthday nor an SF_Code,
        // so its group must sort before E2's.
        for (const int dimension : {2, 4}) {
            const auto g = groups({AnalysisView::Members, dimension, false, {}, kToday});
            QCOMPARE(int(g.size()), 2);
            QVERIFY2(g.front().code.isEmpty(), qPrintable(g.front().code));
            QVERIFY(!g.back().code.isEmpty());
        }
        // The sixth field is a leaving day, so both staff count as resigned. Only S2 gets a
        // dismissal type below; S1's stays NULL.
        test::addStaff({"S1", "甲", "0101", "01", "01", QDate(2026, 5, 1)});
        test::addStaff({"S2", "乙", "0101", "01", "01", QDate(2026, 5, 2)});
        db::execute("UPDATE HR_Personnel SET diCode = '01' WHERE pnl = 'S2'");
        staff::StaffListFilter f;
        f.employment = staff::StaffListFilter::Employment::All;
        // The resignation grouping is read raw here so a NULL code can be told apart from an empty
        // one. The NULL group must come first.
        const BoundSql q = resignationGroupingQuery(resignationConditions(f));
        db::Sql sql(q.sql);
        sql.bind(q.binds).exec();
        QStringList codes;
        while (sql.next())
            codes << (sql.value(0).isNull() ? QStringLiteral("NULL") : sql.value(0).toString());
        QCOMPARE(codes, (QStringList{"NULL", "01"}));
    }

    // On 1 January the expected ages are the run year minus the birth year. G1 (1990) gives 37, G2
    // (2017) gives 10, and G3 (2018) gives 9, even though G2's June birthday is still ahead.
    void ageGroups() {
        test::TestDatabase fixture;
        test::seedCardTypes();
        const QDate newYear(2027, 1, 1);
        test::addMember("G1", {{"Birthday", db::toDbDate(QDate(1990, 12, 31))}});
        test::addMember("G2", {{"Birthday", db::toDbDate(QDate(2017, 6, 1))}});
        test::addMember("G3", {{"Birthday", db::toDbDate(QDate(2018, 1, 1))}});
        test::addMember("G4");
        // The run day is 1 January 2027, not kToday, to show the age changing at the year
        // boundary.
        GroupingRun run{AnalysisView::Members, 2, false, {}, newYear};
        const auto g = groups(run);
        QStringList codes, names;
        for (const Group& group : g) {
            if (group.code.isEmpty()) {
                // People without a birthday: a group whose detail list is empty.
                QVERIFY(group.name.isEmpty());
                QCOMPARE(group.count, 1);
                // G4 has no birthday. It is counted in an empty-code group, but drilling into that
                // group lists no one.
                QVERIFY(column(drillDownQuery(run, group.code, group.sex), "CardCode").isEmpty());
                continue;
            }
            codes << group.code;
            names << group.name;
        }
        // Born on 31 December: a year older on 1 January. Ordered as text.
        QCOMPARE(codes, (QStringList{"10", "37", "9"}));
        // The codes sort as text, so "9" comes after "37".
        QCOMPARE(names, (QStringList{"10岁", "37岁", "9岁"}));
        QCOMPARE(column(drillDownQuery(run, "37", "All"), "CardCode"), QStringList{"G1"});
    }

    // The age groups count people by birthday first and add those counts up by age: people
    // sharing a birthday or a year, no birthday, no sex and a condition on other columns.
    void ageGroupsAddUpBirthdays_data() {
        // The expected strings hold "age|sex|count". An empty age is the group of people without a
        // birthday, and an empty sex is the group of people without a sex.
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QStringList>("expected"); // "age|sex|count"
        // clang-format off
        QTest::newRow("ages") << false << false << QStringList{"|All|2", "0|All|1", "35|All|1", "36|All|3", "41|All|1"};
        // Split by sex, Sex "1" shows as 男 and "2" as 女. The 36 group splits into Y1 and Y3 as 男
        // and Y2 as 女. Y4 has no sex, which gives "35||1".
        QTest::newRow("ages and sexes") << true << false << QStringList{"|男|1", "||1", "0|女|1", "35||1", "36|男|2", "36|女|1", "41|男|1"};
        // The condition on card type 01 drops only Y8, the one member of type 02, and so drops the
        // 41 group.
        QTest::newRow("ages of one card type") << false << true << QStringList{"|All|2", "0|All|1", "35|All|1", "36|All|3"};
        QTest::newRow("ages and sexes of one card type")
            << true << true << QStringList{"|男|1", "||1", "0|女|1", "35||1", "36|男|2", "36|女|1"};
        // clang-format on
    }
    void ageGroupsAddUpBirthdays() {
        QFETCH(bool, split);
        QFETCH(bool, filtered);
        QFETCH(QStringList, expected);
        test::TestDatabase fixture;
        test::seedCardTypes();
        const auto born = [](int y, int m, int d) { return db::toDbDate(QDate(y, m, d)); };
        test::addMember("Y1", {{"Birthday", born(1990, 1, 1)}, {"Sex", "1"}});
        test::addMember("Y2", {{"Birthday", born(1990, 1, 1)}, {"Sex", "2"}});
        test::addMember("Y3", {{"Birthday", born(1990, 12, 31)}, {"Sex", "1"}});
        test::addMember("Y4", {{"Birthday", born(1991, 1, 1)}});
        test::addMember("Y5", {{"Sex", "1"}});
        test::addMember("Y6");
        test::addMember("Y7", {{"Birthday", born(2026, 12, 12)}, {"Sex", "2"}});
        test::addMember("Y8",
                        {{"Birthday", born(1985, 6, 15)}, {"Sex", "1"}, {"CardTypeCode", "02"}});
        WhereText where;
        // The condition is passed as raw WHERE text with a positional bind. It must still apply
        // after the per-birthday counting and the adding-up by age.
        if (filtered)
            where.add(QStringLiteral(" and CardTypeCode = ?"), {QStringLiteral("01")});
        GroupingRun run{AnalysisView::Members, 2, split, where, kToday};
        QStringList got;
        for (const Group& g : groups(run))
            got << QStringLiteral("%1|%2|%3").arg(g.code, g.sex).arg(g.count);
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    // The lists come in member kind and card number order, as the dialog shows them.
    void warningListOrder() {
        // The balance warning list must come back ordered by member kind, then by card code,
        // independent of insertion order.
        test::TestDatabase fixture;
        test::seedCardTypes();
        test::addMember("B2", {{"MemberType", "1"}});
        test::addMember("A1", {{"MemberType", "2"}});
        test::addMember("A9", {{"MemberType", "1"}});
        test::addMember("A0", {{"MemberType", "3"}});
        // C5's balance of 50 keeps it off the balance list, which with default thresholds holds
        // only balances of 0 or less.
        test::addMember("C5", {{"MemberType", "1"}, {"CardYuE", 50.0}});
        const BoundSql q = warningQuery(WarningList::Balance, WarningThresholds{}, kToday);
        db::Sql sql(q.sql);
        sql.bind(q.binds).exec();
        QStringList cards;
        while (sql.next())
            cards << sql.value(QStringLiteral("CardCode")).toString();
        // Kind 1 gives A9 then B2, followed by A1 of kind 2 and A0 of kind 3.
        QCOMPARE(cards, (QStringList{"A9", "B2", "A1", "A0"}));
    }

    // Every member counted by kind (the page's default) gives the groups, names and counts
    // of grouping the members by kind: for no members, one kind and every kind.
    void everyMemberByKind_data() {
        // Each string is the MemberType of one member. With no members, both sides must be empty.
        QTest::addColumn<QStringList>("kinds"); // of the members, one each
        QTest::newRow("no members") << QStringList{};
        QTest::newRow("one kind") << QStringList{"2", "2"};
        QTest::newRow("every kind") << QStringList{"1", "3", "1", "2", "1", "3"};
    }
    void everyMemberByKind() {
        QFETCH(QStringList, kinds);
        test::TestDatabase fixture;
        test::seedCardTypes();
        for (int i = 0; i < kinds.size(); ++i)
            test::addMember(QStringLiteral("K%1").arg(i), {{"MemberType", kinds[i]}});
        QStringList grouped;
        // The same grouping is written as a plain GROUP BY. It is the reference that dimension 0's
        // codes, names, "All" sex and counts are compared with, row by row and in order.
        db::Sql sql(QStringLiteral("SELECT MemberType, CASE MemberType WHEN '1' THEN '储值卡' "
                                   "WHEN '2' THEN '计次卡' WHEN '3' THEN '时段卡' END, COUNT(*) "
                                   "FROM HY_Member GROUP BY MemberType ORDER BY MemberType"));
        sql.exec();
        while (sql.next())
            grouped << QStringLiteral("%1|%2|All|%3")
                           .arg(sql.value(0).toString(), sql.value(1).toString())
                           .arg(sql.value(2).toInt());
        QStringList counted;
        for (const Group& g : groups({AnalysisView::Members, 0, false, {}, kToday}))
            counted << QStringLiteral("%1|%2|%3|%4").arg(g.code, g.name, g.sex).arg(g.count);
        QCOMPARE(counted, grouped);
        // There is one group per distinct kind: the six members of "every kind" make three groups.
        QCOMPARE(int(counted.size()), int(QSet<QString>(kinds.begin(), kinds.end()).size()));
    }

    void sexSplit() {
        test::TestDatabase fixture;
        seedMembers();
        // Dimension 1 with the sex split, which groups by card type code as the comment below lays
        // out.
        GroupingRun run{AnalysisView::Members, 1, true, {}, kToday};
        const auto g = groups(run);
        // 01: 男 (A1, A3), 女 (A2), no sex (A4); 02: no sex (A5).
        QCOMPARE(int(g.size()), 4);
        for (const Group& group : g) {
            const QStringList cards =
                column(drillDownQuery(run, group.code, group.sex), "CardCode");
            // A group is kept for people without a sex, but its empty sex name matches no one when
            // drilled into.
            if (group.sex.isEmpty())
                QVERIFY(cards.isEmpty()); // no sex name: an empty detail list
            else
                QCOMPARE(cards.size(), group.count);
        }
    }

    // With the sex split the rows of a group come in one order on both engines: the people
    // without a sex first, then men, then women (not the order of the names' characters).
    void sexRowsInOneOrder() {
        test::TestDatabase fixture;
        seedMembers(); // card type 01: 男 A1, A3; 女 A2; none A4. 02: none A5
        test::seedStaffSetting();
        // The third field is the department code. Two departments are used, so the staff view's
        // dimension 0 groups by department.
        test::addStaff({"S1", "甲", "0101"});
        test::addStaff({"S2", "乙", "0101"});
        test::addStaff({"S3", "丙", "0101"});
        test::addStaff({"S4", "丁", "0102"});
        test::addStaff({"S5", "戊", "0102"});
        // S3 is never given a sex, so department 0101 has one row each for no sex, 男 and 女.
        db::execute("UPDATE HR_Personnel SET Sex = '2' WHERE pnl IN ('S1', 'S4')");
        db::execute("UPDATE HR_Personnel SET Sex = '1' WHERE pnl IN ('S2', 'S5')");
        const auto rows = [](AnalysisView view, int dimension) {
            QStringList out;
            for (const Group& g : groups({view, dimension, true, {}, kToday}))
                out << QStringLiteral("%1|%2|%3").arg(g.code, g.sex).arg(g.count);
            return out;
        };
        // Within each card type, the no-sex row comes first, then 男, then 女.
        QCOMPARE(rows(AnalysisView::Members, 1),
                 (QStringList{"01||1", "01|男|2", "01|女|1", "02||1"}));
        QCOMPARE(rows(AnalysisView::Staff, 0),
                 (QStringList{"0101||1", "0101|男|1", "0101|女|1", "0102|男|1", "0102|女|1"}));
    }

    // addStaff's sixth field is a leaving day and S5 has a further "y" field. With the page
    // defaults, S4 and S5 fall out, which leaves S1, S2 and S3.
    void staffDepartmentsAndStatus() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({"S1", "甲", "0101"});
        test::addStaff({"S2", "乙", "0102"});
        test::addStaff({"S3", "丙", "010201"});
        test::addStaff({"S4", "丁", "0102", "01", "01", QDate(2026, 5, 1)});
        test::addStaff({"S5", "戊", "0102", "01", "01", {}, "y"});
        const auto count = [](const staff::StaffListFilter& f) {
            return total({AnalysisView::Staff, 0, false, staffConditions(f), kToday});
        };
        staff::StaffListFilter f; // employed, not blacklisted (the page's defaults)
        QCOMPARE(count(f), 3);
        // A department code matches exactly, so S3 in 010201, under 0102, is not counted. S4 and
        // S5 are still excluded by status, which leaves S2.
        f.department = QStringLiteral("0102"); // that department only, not the one below
        QCOMPARE(count(f), 1);
        // 清空条件: both status lists on 全部.
        f.employment = staff::StaffListFilter::Employment::All;
        f.blacklist = staff::StaffListFilter::Blacklist::All;
        // With the status lists on All, department 0102 holds S2, S4 and S5.
        QCOMPARE(count(f), 3);
        f.department.clear();
        QCOMPARE(count(f), 5);
        // Resignations: only staff with a leaving date, by dismissal type.
        const WhereText leavers = resignationConditions(f);
        const BoundSql q = resignationGroupingQuery(leavers);
        db::Sql sql(q.sql);
        sql.bind(q.binds).exec();
        // S4 is the only one with a leaving day, so there must be exactly one dismissal-type
        // group, with one person in it.
        QVERIFY(sql.next());
        QCOMPARE(sql.value(QStringLiteral("RenShu")).toInt(), 1);
        QVERIFY(!sql.next());
        QCOMPARE(column(resignationDrillDownQuery(leavers, QVariant()), "pnl"), QStringList{"S4"});
    }

    // Card type rates: each type's share of the chart total, checked for balances, card counts,
    // all-zero totals and the run's own conditions.
    void cardTypeRates() {
        test::TestDatabase fixture;
        test::seedCardTypes();
        const auto created = db::toDbDateTime(QDateTime(kToday, QTime(10, 0)));
        test::addMember("K1", {{"CardYuE", 100.0}, {"CreateDateTime", created}});
        test::addMember("K2",
                        {{"CardYuE", 100.0}, {"CardTypeCode", "02"}, {"CreateDateTime", created}});
        test::addMember("K3",
                        {{"CardYuE", 100.0}, {"CardTypeCode", "03"}, {"CreateDateTime", created}});
        test::addMember("K4",
                        {{"CardYuE", 0.0}, {"CardTypeCode", "09"}, {"CreateDateTime", created}});
        // Item 0 rates by balance. K1, K2 and K3 each hold 100, so the total is 300 and each rate
        // is 100/300 = 33.33..., expected as 33.0. K4's 0 gives a rate of 0.
        CardTypeRun run{0, kToday, kToday, 0, {}};
        CardTypeResult r = runCardTypeAnalysis(run, cardTypeConditions(run));
        QCOMPARE(int(r.rows.size()), 4);
        QCOMPARE(r.chartTotal, 300.0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(*r.rows[size_t(i)].rate, 33.0);
        // A card type missing from the dictionary: a group with an empty name.
        QCOMPARE(r.rows[3].cardTypeCode, QStringLiteral("09"));
        QVERIFY(r.rows[3].cardTypeName.isEmpty());
        QCOMPARE(*r.rows[3].rate, 0.0);
        // Counting cards: rate by Number.
        run.item = 1;
        r = runCardTypeAnalysis(run, cardTypeConditions(run));
        QCOMPARE(r.chartTotal, 4.0);
        QCOMPARE(*r.rows[0].rate, 25.0);
        // All balances 0: no rates.
        db::execute("UPDATE HY_Member SET CardYuE = 0");
        run.item = 0;
        r = runCardTypeAnalysis(run, cardTypeConditions(run));
        for (const CardTypeRow& row : r.rows)
            QVERIFY(!row.rate);
        // Member kind and card type conditions; other days are not counted.
        run.memberKind = 2;
        // Member kind 2 matches none of these members, which all have the default kind.
        QVERIFY(runCardTypeAnalysis(run, cardTypeConditions(run)).rows.empty());
        // The card type is given as " 02 " with spaces to test trimming. The one-day range is the
        // next day, after every card's creation time, so nothing is counted.
        run = {0, kToday.addDays(1), kToday.addDays(1), 0, QStringLiteral(" 02 ")};
        QVERIFY(runCardTypeAnalysis(run, cardTypeConditions(run)).rows.empty());
        // Moving the range back to kToday leaves only K2, of type 02.
        run.from = run.to = kToday;
        QCOMPARE(int(runCardTypeAnalysis(run, cardTypeConditions(run)).rows.size()), 1);
        QCOMPARE(column(cardTypeDrillDownQuery(run, cardTypeConditions(run), "02"), "CardCode"),
                 QStringList{"K2"});
    }

    // Averages round half to even: 5/2 = 2.5 gives 2, and 7/2 = 3.5 gives 4. A count of 0 gives no
    // average.
    void averagesRoundHalfToEven_data() {
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("number");
        QTest::addColumn<QVariant>("avg");
        QTest::newRow("5 over 2") << 5.0 << 2.0 << QVariant(2.0);
        QTest::newRow("7 over 2") << 7.0 << 2.0 << QVariant(4.0);
        QTest::newRow("no count") << 7.0 << 0.0 << QVariant();
        // 0.3 * 3 * 10 / 2 comes out as 4.499999999999999 in doubles. Divided by 3, that is just
        // under 1.5, yet it is expected to round as an exact 1.5, to 2.
        QTest::newRow("float noise") << 0.3 * 3 * 10 / 2 << 3.0 << QVariant(2.0);
    }
    void averagesRoundHalfToEven() {
        QFETCH(double, money);
        QFETCH(double, number);
        QFETCH(QVariant, avg);
        const auto a = averageOf(money, number);
        QCOMPARE(a.has_value(), avg.isValid());
        if (a)
            QCOMPARE(*a, avg.toDouble());
        // A zero or negative total gives no rate.
        QVERIFY(!rateOf(5, 0));
        QVERIFY(!rateOf(5, -3));
    }

    // Ledger measures come from HY_Cardio and its day sums. Members deleted since a ledger row was
    // written still count, and spending counts as positive amounts.
    void ledgerMeasures() {
        test::TestDatabase fixture;
        test::seedCardTypes();
        test::addMember("L1", {{"MemberName", "赵一"}});
        // Every ledger row is written on kToday for card type 01. The kind defaults to "1" unless
        // one is given.
        const auto ledger = [](const char* vou, const char* bill, const char* card, double money,
                               const char* kind = "1") {
            test::insertRow("HY_Cardio", {{"vouCode", vou},
                                          {"vouDate", db::toDbDate(kToday)},
                                          {"bill_no", bill},
                                          {"CardCode", card},
                                          {"MemberType", kind},
                                          {"CardTypeCode", "01"},
                                          {"AddMoney", money}});
        };
        ledger("V1", "CZ", "L1", 100);
        ledger("V2", "CZ", "GONE", 50); // the card no longer exists
        ledger("V3", "XF", "L1", -30);
        ledger("V4", "XF", "L1", -20, "2");
        {
            // Written straight into the ledger: its day sums worked out as an upgrade does.
            db::Transaction tx;
            // The rows were inserted directly, so the day sums the analysis reads are rebuilt
            // here, inside a committed transaction.
            rebuildCardLedgerDaySums();
            tx.commit();
        }
        // Item 2 takes the CZ rows: V1 (100) and V2 (50) give a count of 2, a sum of 150 and an
        // average of 150/2 = 75.
        CardTypeRun run{2, kToday, kToday, 0, {}};
        CardTypeResult r = runCardTypeAnalysis(run, cardTypeConditions(run));
        QCOMPARE(int(r.rows.size()), 1);
        QCOMPARE(r.rows[0].number, 2.0);
        QCOMPARE(r.rows[0].money, 150.0);
        QCOMPARE(*r.rows[0].avg, 75.0);
        const BoundSql detail = cardTypeDrillDownQuery(run, cardTypeConditions(run), "01");
        db::Sql sql(detail.sql);
        sql.bind(detail.binds).exec();
        QMap<QString, QString> names;
        while (sql.next())
            names.insert(sql.value("CardCode").toString(), sql.value("MemberName").toString());
        QCOMPARE(names.value("L1"), QStringLiteral("赵一"));
        // The card with no member row still shows in the detail, with an empty name.
        QVERIFY(names.contains("GONE"));
        QVERIFY(names.value("GONE").isEmpty());
        // Spending as positive amounts; the ledger row's own member kind counts.
        run = {4, kToday, kToday, 1, {}};
        r = runCardTypeAnalysis(run, cardTypeConditions(run));
        QCOMPARE(r.rows[0].money, 30.0);
        run.memberKind = 0;
        // Without a kind condition, both spending rows appear, as 20 and 30.
        QCOMPARE(column(cardTypeDrillDownQuery(run, cardTypeConditions(run), "01"), "Money"),
                 (QStringList{"20", "30"}));
    }

    // The thresholds are read through a lookup by code. Empty or non-numeric text gives 0, spaces
    // around a number are allowed, and decimals are kept.
    void thresholdsReadAsNumbers() {
        const QMap<QString, QString> values{
            {"200200", ""}, {"200210", "abc"}, {"200220", " 30 "}, {"200230", "7.5"}};
        const WarningThresholds t =
            readThresholds([&](const QString& c) { return values.value(c); });
        QCOMPARE(t.balance, 0.0);
        QCOMPARE(t.points, 0.0);
        QCOMPARE(t.expiryDays, 30.0);
        QCOMPARE(t.lapseDays, 7.5);
        // No value is given for the locker code, so the lookup returns an empty string and the
        // threshold is 0.
        QCOMPARE(t.lockerDays, 0.0);
    }

    void warningLists() {
        test::TestDatabase fixture;
        test::seedCardTypes();
        const auto date = [](int y, int m, int d) { return db::toDbDate(QDate(y, m, d)); };
        // The birthdays sit on either side of the end of January: 30 January, 31 January, 1
        // February and 28 February.
        test::addMember("B1", {{"Birthday", date(1990, 1, 31)}, {"CardYuE", 10.0}});
        test::addMember("B2", {{"Birthday", date(1991, 1, 30)}, {"CardYuE", 0.0}});
        test::addMember("B3", {{"Birthday", date(1992, 2, 1)}, {"CardYuE", -1.0}});
        test::addMember("B4", {{"Birthday", date(1993, 2, 28)}});
        const auto listed = [](WarningList list, const WarningThresholds& t, const QDate& today) {
            return column(warningQuery(list, t, today), QStringLiteral("CardCode"));
        };
        WarningThresholds t;
        // On 31 January only B1 is listed. B2, born the day before, is not, and neither are the
        // February birthdays.
        QCOMPARE(listed(WarningList::Birthdays, t, QDate(2027, 1, 31)), QStringList{"B1"});
        // On 1 February both February birthdays are listed: B3 on the day itself and B4 later in
        // the month.
        QCOMPARE(listed(WarningList::Birthdays, t, QDate(2027, 2, 1)), (QStringList{"B3", "B4"}));
        // 200200 empty: balances of 0 or less.
        QCOMPARE(listed(WarningList::Balance, t, kToday), (QStringList{"B2", "B3", "B4"}));

        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode = 'B1'",
                    {{"d", db::toDbDate(kToday.addDays(-1))}});
        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode = 'B2'",
                    {{"d", db::toDbDate(kToday)}});
        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode = 'B3'",
                    {{"d", db::toDbDate(kToday.addDays(29))}});
        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode = 'B4'",
                    {{"d", db::toDbDate(kToday.addDays(30))}});
        // With an expiry threshold of 0, only a card that ended before kToday is listed; B2,
        // ending on kToday itself, is not.
        QCOMPARE(listed(WarningList::Expiry, t, kToday), QStringList{"B1"});
        // With 30 days, B3 (ending in 29 days) is listed but B4 (ending in 30) is not.
        t.expiryDays = 30;
        QCOMPARE(listed(WarningList::Expiry, t, kToday), (QStringList{"B1", "B2", "B3"}));

        db::execute("UPDATE HY_Member SET LastXFDateTime = :d WHERE CardCode = 'B1'",
                    {{"d", db::toDbDateTime(QDateTime(kToday.addDays(-30), QTime(0, 0)))}});
        db::execute("UPDATE HY_Member SET LastXFDateTime = :d WHERE CardCode = 'B2'",
                    {{"d", db::toDbDateTime(QDateTime(kToday.addDays(-31), QTime(23, 59)))}});
        // A lapse is a last visit more than 30 days back. B1 is exactly 30 days ago at midnight,
        // B2 is 31 days ago, and B3 and B4 never came.
        t.lapseDays = 30;
        // 30 days ago: not yet; 31 days ago: listed; never came: never listed.
        QCOMPARE(listed(WarningList::Lapse, t, kToday), QStringList{"B2"});

        db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName) "
                    "VALUES ('01', '大柜')");
        db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName) "
                    "VALUES ('G01', '01', '一号柜')");
        // Each rental starts 60 days back in locker G01, of type 大柜. shUser marks the locker as
        // returned when it is not empty.
        const auto rental = [&](const char* vou, const char* card, QDate end, const char* back) {
            test::insertRow("SY_ChuWu", {{"vouCode", vou},
                                         {"vouDate", db::toDbDate(kToday.addDays(-60))},
                                         {"CardCode", card},
                                         {"MemberType", "1"},
                                         {"CardTypeCode", "01"},
                                         {"ChuWuGuiCode", "G01"},
                                         {"EndDate", db::toDbDate(end)},
                                         {"HireType", "CZ"},
                                         {"HireMoney", 50.0},
                                         {"shUser", back}});
        };
        // Three days ahead: CW1 (ends in 3 days) is listed and CW2 (ends in 4) is not. CW3 ends on
        // kToday but has been returned, so it is left out.
        t.lockerDays = 3;
        rental("CW1", "B1", kToday.addDays(3), "");
        rental("CW2", "B2", kToday.addDays(4), "");
        rental("CW3", "B3", kToday, "admin");
        const BoundSql lockers = warningQuery(WarningList::Lockers, t, kToday);
        QCOMPARE(column(lockers, "vouCode"), QStringList{"CW1"});
        // The HireType code CZ must be shown by its name 长期.
        QCOMPARE(column(lockers, "HireTypeName"), QStringList{"长期"});
        QCOMPARE(column(lockers, "ChuWuGuiTypeName"), QStringList{"大柜"});
    }
};

// The GUI-less test main; these tests need no widgets.
QTEST_GUILESS_MAIN(TstStatistics)
#include "tst_statistics.moc"
