/*
 * Checks the member rules as plain function calls, with no database and no page. It covers card
 * end dates from a stored month count, which document types get their identity number decoded, and
 * points from an amount under the range rule or the rate rule. It also checks the SQL clauses and
 * named binds built from a query filter for SQLite and PostgreSQL, and the text printed on a
 * card's face against a file kept with the tests. Each _data slot feeds rows to the slot of the
 * same name, which fetches the row's columns and compares one result.
 */
#include "members/pages/MemberPageFields.h"
#include "members/rules/CardDates.h"
#include "members/rules/MemberFilter.h"
#include "members/rules/PointsRule.h"
#include "members/rules/VisualCardText.h"

#include <QFile>
#include <QtTest>

using namespace vadu::members;

class TstMemberRules : public QObject {
    Q_OBJECT

private slots:
    // Each row gives an issue date, the month count as it is stored (number, text or nothing) and
    // the end date expected. validMonthsOf turns the stored value into months and cardEndDate adds
    // them, so every row tests both functions together.
    void endDates_data() {
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("expected");
        // clang-format off
        QTest::newRow("31 Jan + 1 in a leap year") << QDate(2024, 1, 31) << QVariant(1.0) << QDate(2024, 2, 29);
        // Adding one month to the 31st ends on the last day of February: the 29th in a leap year,
        // the 28th otherwise.
        QTest::newRow("31 Jan + 1") << QDate(2023, 1, 31) << QVariant(1) << QDate(2023, 2, 28);
        // Twelve months from 29 Feb land in a year without a 29th, so the end falls back to the
        // 28th.
        QTest::newRow("29 Feb + 12") << QDate(2024, 2, 29) << QVariant(12) << QDate(2025, 2, 28);
        // A whole number stored as text counts as that number: "6" gives six months on, with the
        // day of month kept.
        QTest::newRow("day kept") << QDate(2026, 3, 15) << QVariant("6") << QDate(2026, 9, 15);
        // A count that is not a whole number, an empty value and text that is no number all count
        // as 12 months, so these three rows share one expected end date.
        QTest::newRow("fraction counts as 12") << QDate(2026, 3, 15) << QVariant("6.5") << QDate(2027, 3, 15);
        QTest::newRow("empty counts as 12") << QDate(2026, 3, 15) << QVariant() << QDate(2027, 3, 15);
        QTest::newRow("text counts as 12") << QDate(2026, 3, 15) << QVariant("abc") << QDate(2027, 3, 15);
        // clang-format on
    }
    void endDates() {
        QFETCH(QDate, issued);
        QFETCH(QVariant, stored);
        QFETCH(QDate, expected);
        QCOMPARE(cardEndDate(issued, validMonthsOf(stored)), expected);
    }

    // Only a resident identity card (document type "1") is decoded; the number itself is
    // read by the framework's decoder.
    void idNumberOfOtherDocuments() {
        // Document type "2" and an empty type give no values even for an 18-character number. With
        // type "1", a 17-character number gives none either.
        QVERIFY(!idNumberValues("2", "110101199301150012"));
        QVERIFY(!idNumberValues("", "110101199301150012"));
        QVERIFY(!idNumberValues("1", "11010119930115001"));
    }

    // Rule "0" counts by range: with ranges 100→5 and 500→30, amounts 50 and 100 take 5 and 101
    // takes 30. An amount of 600, above the highest upper end, still takes that range's 30. Rule
    // "1" multiplies by the rate 0.5: 80 gives 40 and −10 gives −5.
    void points_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        QTest::newRow("below the first range") << "0" << 50.0 << 5.0;
        QTest::newRow("at the first upper end") << "0" << 100.0 << 5.0;
        QTest::newRow("just above") << "0" << 101.0 << 30.0;
        QTest::newRow("above the highest range") << "0" << 600.0 << 30.0;
        QTest::newRow("by rate") << "1" << 80.0 << 40.0;
        QTest::newRow("by rate, negative stays negative") << "1" << -10.0 << -5.0;
    }
    void points() {
        QFETCH(QString, rule);
        QFETCH(double, amount);
        QFETCH(double, expected);
        // Stored out of order on purpose: the ranges count by ascending upper end.
        const std::vector<PointRange> ranges{{500, 30}, {100, 5}};
        QCOMPARE(pointsFor(amount, rule, 0.5, ranges), expected);
    }
    // The range rule with no ranges at all yields 0 points rather than a failure.
    void pointsWithoutRanges() { QCOMPARE(pointsFor(50, "0", 1, {}), 0.0); }

    // Each row names a filter set up in filterClauses, the SQL expected after the base query, and
    // the bind values in the order :f00, :f01 and so on.
    void filterClauses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        // clang-format off
        QTest::newRow("none") << "none" << "" << QVariantList{};
        // A range whose lower end is 0 adds no lower clause, so the only bind is the upper end,
        // 1500.
        QTest::newRow("bound 0 adds nothing, 1500 is bound") << "bound" << " and CardYuE <= :f00" << QVariantList{1500.0};
        QTest::newRow("rooster") << "sx" << " and SX = :f00" << QVariantList{"10"};
        // The value is set below as " 2 " and bound as "2", so text values are trimmed before
        // binding.
        QTest::newRow("junior school") << "education" << " and Education_ID = :f00" << QVariantList{"2"};
        // Text values travel in binds unchanged, so the apostrophe never reaches the SQL text. In
        // the prefix bind, % and _ each get a backslash and one % is appended. Mobile, holding
        // only blanks, adds no clause.
        QTest::newRow("card number equal, name prefix, apostrophe and percent kept")
            << "texts"
            << " and CardCode = :f00 and MemberName LIKE :f01 ESCAPE '\\'"
            << QVariantList{"C'01", "O'Neil\\%\\_%"};
        // On PostgreSQL the prefix also bounds the lower-cased column from below by the prefix and
        // from above by the prefix plus the highest code point. The ILIKE with the escaped pattern
        // follows.
        QTest::newRow("PostgreSQL prefix: the range of the folded column, then ILIKE")
            << "texts-pg"
            << " and CardCode = :f00 and (lower(MemberName) ~>=~ lower(CAST(:f01 AS TEXT)) AND "
               "lower(MemberName) ~<~ lower(CAST(:f02 AS TEXT)) AND MemberName ILIKE :f03 "
               "ESCAPE '\\')"
            << QVariantList{"C'01", "O'Neil%_", QString("O'Neil%_") + QString::fromUcs4(U"\U0010FFFF"),
                            "O'Neil\\%\\_%"};
        // The end date 31 Jan becomes an exclusive bound on the next day, so any time on the last
        // day is still kept.
        QTest::newRow("whole days") << "dates" << " and FkDate >= :f00 and FkDate < :f01" << QVariantList{"2026-01-01", "2026-02-01"};
        // From 20 Dec to 10 Jan crosses the year end, so the birthday's month and day as a number
        // (1220, 110) is tested with or. Within one year the row below joins the two tests with
        // and.
        QTest::newRow("birthday across the new year")
            << "wrap"
            << " and (CAST(strftime('%m%d', Birthday) AS INTEGER) >= :f00 or "
               "CAST(strftime('%m%d', Birthday) AS INTEGER) <= :f01)"
            << QVariantList{1220, 110};
        QTest::newRow("birthday within a year")
            << "within"
            << " and CAST(strftime('%m%d', Birthday) AS INTEGER) >= :f00 and "
               "CAST(strftime('%m%d', Birthday) AS INTEGER) <= :f01"
            << QVariantList{301, 331};
        // clang-format on
    }
    void filterClauses() {
        QFETCH(QString, name);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        MemberFilter f;
        if (name == "bound")
            f.ranges.insert("CardYuE", {0.0, 1500.0});
        else if (name == "sx")
            f.texts.insert("SX", "10");
        else if (name == "education")
            f.texts.insert("Education_ID", " 2 ");
        else if (name == "texts" || name == "texts-pg") {
            f.texts.insert("CardCode", "C'01");
            f.texts.insert("MemberName", "O'Neil%_");
            // A text of blanks only adds no clause, as the expected SQL of the texts rows shows.
            f.texts.insert("Mobile", "   ");
        } else if (name == "dates")
            f.dates.insert("FkDate", {QDate(2026, 1, 1), QDate(2026, 1, 31)});
        else if (name == "wrap") {
            f.birthdayFrom = QDate(2000, 12, 20);
            f.birthdayTo = QDate(2001, 1, 10);
        } else if (name == "within") {
            f.birthdayFrom = QDate(2000, 3, 1);
            f.birthdayTo = QDate(2000, 3, 31);
        }
        // Only the texts-pg row runs on the PostgreSQL dialect; all other rows use SQLite.
        const FilterClauses c = memberFilterClauses(
            f, vadu::db::Dialect(name == "texts-pg" ? vadu::db::Engine::PostgreSQL
                                                    : vadu::db::Engine::SQLite));
        QCOMPARE(c.sql, sql);
        QCOMPARE(c.binds.size(), values.size());
        // Bind names are f followed by the index in two digits. Values are compared as text, so a
        // double bound as 1500.0 matches the expected 1500.
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(
                c.binds.value(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'))).toString(),
                values.at(i).toString());
    }

    // The clauses come in the panel's order whatever order the filters were set in.
    void filterOrder() {
        MemberFilter f;
        f.texts.insert("ZJXYCode", "01");
        f.texts.insert("CardCode", "C1");
        f.dates.insert("CreateDateTime", {QDate(2026, 1, 1), std::nullopt});
        const QString sql =
            memberFilterClauses(f, vadu::db::Dialect(vadu::db::Engine::PostgreSQL)).sql;
        // Dates come before card numbers and card numbers before ZJXYCode in the SQL, although
        // ZJXYCode was inserted first.
        QVERIFY(sql.indexOf("CreateDateTime") < sql.indexOf("CardCode"));
        QVERIFY(sql.indexOf("CardCode") < sql.indexOf("ZJXYCode"));
    }

    // The printed face, byte for byte: empty head and foot lines are left out, every line
    // ends with line feed then carriage return.
    void visualCardGolden() {
        // VADU_MEMBERS_TEST_DATA is a macro naming the tests' data directory. The file is read as
        // UTF-8 and must equal the generated text exactly.
        QFile golden(QStringLiteral(VADU_MEMBERS_TEST_DATA "/visual-card.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        VisualCardFace face;
        // The empty entries among heads and feet must produce no line in the text.
        face.heads = {"健身会所", "", "欢迎光临", "", ""};
        face.feet = {"", "请妥善保管", "", "", ""};
        face.cardTypeName = "金卡";
        face.cardCode = "C0001";
        face.points = "120";
        face.pointsTotal = "300";
        face.balance = "1,250.00";
        face.endDate = "2027-03-01";
        face.issued = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 30));
        QCOMPARE(visualCardText(face), QString::fromUtf8(golden.readAll()));
    }
    void visualCardWithoutFeet() {
        VisualCardFace face;
        // With only the issue time set, the face still prints its separators. The test expects a
        // 23-star line and no 22-star line, a start of line break and carriage return before the
        // card type, and an empty end-date line at the end.
        face.issued = QDateTime(QDate(2026, 3, 1), QTime(9, 5));
        const QString text = visualCardText(face);
        QVERIFY(!text.contains("\r" + QString(22, '*') + "\n"));
        QVERIFY(text.contains("\r" + QString(23, '*') + "\n"));
        QVERIFY(text.startsWith("\n\r卡类型:"));
        QVERIFY(text.endsWith("卡有效期:\n\r\n\r"));
    }
};

QTEST_GUILESS_MAIN(TstMemberRules)
#include "tst_member_rules.moc"
