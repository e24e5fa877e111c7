/*
 * Data-driven tests of saveDictionaryRow and deleteDictionaryRow across every entry of
 * allDictionaries(), plus a check of the rows a fresh database already holds. Each case builds its
 * own test::TestDatabase and seeds rows through saveDictionaryRow itself, where QVERIFY(!...)
 * asserts that the save was accepted. It then compares refusalText of the operation under test
 * with the expected message; an empty message means the operation was accepted. Rows come from
 * test::dictionaryRow, so values[0] is the code, values[1] is the name where the dictionary has
 * one, and the parent comes last.
 */
#include "DictionaryFixture.h"
#include "db/Sql.h"
#include "support/MemberSeed.h"
#include "support/Refusals.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

using vadu::test::refusalText;

// Seeds member M1 whose given column holds the value, so the member table refers to that
// dictionary code.
void addMemberWith(const QString& column, const QString& value) {
    test::seedMember({.CardCode = "M1", .MemberName = "张三", .OtherColumns = {{column, value}}});
}

} // namespace

class TstDictionaryOperations : public QObject {
    Q_OBJECT

private slots:
    // The checks of every dictionary in their order: code, name, a code held by another
    // row on insert and on edit (the reminder items have no edit test of their own: the
    // key refuses the second code with the same text).
    void checkOrder_data() {
        // Index into allDictionaries(), the step that picks how checkOrder changes row E, and the
        // expected refusal text, empty when the save must be accepted.
        QTest::addColumn<int>("dictionary");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        const auto& all = allDictionaries();
        for (int i = 0; i < int(all.size()); ++i) {
            const Dictionary& d = *all[size_t(i)];
            const char* table = qPrintable(d.table);
            // Every dictionary gets a no-code case; the no-name case is added only where nameField
            // is set, because checkOrder clears values[1] for it.
            QTest::addRow("%s no code", table) << i << "no code" << d.codeMessage;
            if (!d.nameField.isEmpty())
                QTest::addRow("%s no name", table) << i << "no name" << d.nameMessage;
            // clang-format off
            QTest::addRow("%s duplicate insert", table) << i << "duplicate insert" << "[Q]不能建立重复数据,请查证!";
            // An insert and an edit that collide with the seeded code Q expect the same text,
            // which carries Q in brackets.
            QTest::addRow("%s duplicate edit", table) << i << "duplicate edit" << "[Q]不能建立重复数据,请查证!";
            // Editing row W while keeping code W must be accepted, so the duplicate check does not
            // count the row's own code.
            QTest::addRow("%s keeps its code", table) << i << "keep code" << "";
            // A code of one space is expected to be accepted rather than refused as an empty code.
            QTest::addRow("%s blank code passes", table) << i << "blank code" << "";
            // clang-format on
        }
    }
    // Seeds Q and W, then changes a new row E according to the step and saves it.
    void checkOrder() {
        QFETCH(int, dictionary);
        QFETCH(QString, step);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        const Dictionary& d = *allDictionaries()[size_t(dictionary)];
        // Q is the code the duplicate steps collide with; W is the row that the edit steps change.
        QVERIFY(!saveDictionaryRow(d, test::dictionaryRow(d, "Q")));
        QVERIFY(!saveDictionaryRow(d, test::dictionaryRow(d, "W")));
        DictionaryRow row = test::dictionaryRow(d, "E");
        if (step == "no code") {
            row.values[0] = QString();
            if (!d.nameField.isEmpty())
                row.values[1] = QString(); // the code is checked first
        } else if (step == "no name") {
            // Index 1 is the name here, because no-name rows exist only for dictionaries with a
            // name field.
            row.values[1] = QString();
        } else if (step == "duplicate insert") {
            row.values[0] = QStringLiteral("Q");
        } else if (step == "blank code") {
            row.values[0] = QStringLiteral(" ");
        } else {
            // The edit steps mark the row as not inserting and take its originals from W as
            // seeded, so the save treats it as an edit of W. The duplicate edit renames W to Q,
            // and keep code changes only the name.
            row.inserting = false;
            row.originals = test::dictionaryRow(d, "W").values;
            row.values[0] = step == "keep code" ? QStringLiteral("W") : QStringLiteral("Q");
            if (!d.nameField.isEmpty())
                row.values[1] = QStringLiteral("改名");
        }
        QCOMPARE(refusalText(saveDictionaryRow(d, row)), message);
        // After any step Q exists exactly once: a refused duplicate adds no second Q, and no step
        // removes it.
        QCOMPARE(test::dictionaryRows(d, "Q"), 1);
        // The accepted keep-code edit must have written the new name onto W.
        if (step == "keep code" && !d.nameField.isEmpty())
            QCOMPARE(db::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'W'")
                                    .arg(d.nameField, d.table, d.codeField))
                         .toString(),
                     QStringLiteral("改名"));
    }

    // Deleting: a code used by a member or by the child dictionary is refused; a code used
    // only elsewhere (a staff record) is deleted; members of a two-level list have no test.
    void inUse_data() {
        QTest::addColumn<int>("dictionary");
        QTest::addColumn<QString>("useTable"); // empty: a member row; "-": not used
        QTest::addColumn<QString>("useColumn");
        QTest::addColumn<QString>("message");
        // Finds a dictionary's position in allDictionaries() by pointer, so the rows name
        // dictionaries through their accessors.
        const auto index = [](const Dictionary& d) {
            const auto& all = allDictionaries();
            return int(std::find(all.begin(), all.end(), &d) - all.begin());
        };
        // clang-format off
        QTest::newRow("document type of a member") << index(certificateDictionary()) << "" << "Certificate_ID" << "[Q]在【会员资料】已使用,请查证!";
        QTest::newRow("document type of staff only") << index(certificateDictionary()) << "staff" << "Certificate_ID" << "";
        QTest::newRow("country of a member") << index(countryDictionary()) << "" << "Country_ID" << "[Q]在【会员资料】已使用,请查证!";
        QTest::newRow("country of staff only") << index(countryDictionary()) << "staff" << "Country_ID" << "";
        QTest::newRow("district of a member") << index(districtDictionary()) << "" << "QY_Code" << "[Q]在【会员资料】已使用,请查证!";
        QTest::newRow("district of staff only") << index(districtDictionary()) << "staff" << "QY_Code" << "";
        // Child rows give the child table and its column that refers to the parent code; the
        // refusal names the child's list.
        QTest::newRow("province with a city") << index(provinceDictionary()) << "sys_ChengShi" << "SF_Code" << "[Q]在【城市资料】已使用,请查证!";
        QTest::newRow("city with a district") << index(cityDictionary()) << "sys_QuYu" << "CS_Code" << "[Q]在【地区资料】已使用,请查证!";
        QTest::newRow("hobby group with a hobby") << index(hobbyGroupDictionary()) << "Sys_AiHao"
                                                  << "AiHaoTypeCode"
                                                  << "[Q]在【兴趣爱好资料】已使用,请查证!";
        QTest::newRow("occupation with a position") << index(occupationDictionary()) << "Sys_ZW" << "ZYCode" << "[Q]在【职位资料】已使用,请查证!";
        // Rows marked "-" put nothing against Q, so the delete must succeed.
        QTest::newRow("hobby") << index(hobbyDictionary()) << "-" << "" << "";
        QTest::newRow("position") << index(positionDictionary()) << "-" << "" << "";
        QTest::newRow("mobile prefix") << index(mobileDictionary()) << "-" << "" << "";
        QTest::newRow("religion") << index(religionDictionary()) << "-" << "" << "";
        // clang-format on
    }
    void inUse() {
        QFETCH(int, dictionary);
        QFETCH(QString, useTable);
        QFETCH(QString, useColumn);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        const Dictionary& d = *allDictionaries()[size_t(dictionary)];
        // Q is the code that is referred to and then deleted.
        QVERIFY(!saveDictionaryRow(d, test::dictionaryRow(d, "Q")));
        if (useTable.isEmpty()) {
            addMemberWith(useColumn, "Q");
        } else if (useTable == "staff") {
            // Stands in for the staff record, which the member-only test does not look at.
            db::execute(QStringLiteral("CREATE TABLE tst_Staff (%1 VARCHAR(10))").arg(useColumn));
            db::execute(QStringLiteral("INSERT INTO tst_Staff VALUES ('Q')"));
        } else if (useTable != "-") {
            // Picks the child dictionary by table name; if several match, the last one wins.
            const Dictionary* child = nullptr;
            for (const Dictionary* c : allDictionaries())
                if (c->table == useTable)
                    child = c;
            // Child row Z with the column under test appended and set to Q.
            DictionaryRow row = test::dictionaryRow(*child, "Z");
            row.fields << useColumn;
            row.values.push_back(QStringLiteral("Q"));
            // dictionaryRow puts the parent "01" last, so once useColumn is appended the parent
            // sits second to last. For fields [code, name, parent, useColumn], removing index
            // size-2 drops the parent and leaves Q as the parent.
            if (child->parentField == useColumn) { // replace the default parent
                row.fields.removeAt(row.fields.size() - 2);
                row.values.erase(row.values.end() - 2);
            }
            // The child row must be stored for the reference to Q to exist.
            QVERIFY(!saveDictionaryRow(*child, row));
        }
        QCOMPARE(refusalText(deleteDictionaryRow(d, "Q")), message);
        // A refused delete leaves Q in place (one row); an accepted one removes it (zero rows).
        QCOMPARE(test::dictionaryRows(d, "Q"), message.isEmpty() ? 0 : 1);
    }

    // What a new database brings: the member defaults and the identity-card places.
    void seededDictionaries() {
        // No seeding here: these rows come with the fresh TestDatabase.
        test::TestDatabase fixture;
        QCOMPARE(db::scalar("SELECT Certificate_Nm FROM sys_certificate WHERE Certificate_ID = '1'")
                     .toString(),
                 QStringLiteral("居民身份证"));
        QCOMPARE(
            db::scalar("SELECT Country_Nm FROM sys_country WHERE Country_ID = 'CN'").toString(),
            QStringLiteral("中国"));
        // 56 ethnic rows; the checks below pin the first and last codes, 01 and 56.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM sys_MinZu").toInt(), 56);
        QCOMPARE(db::scalar("SELECT MZ_Name FROM sys_MinZu WHERE MZ_Code = '01'").toString(),
                 QStringLiteral("汉族"));
        QCOMPARE(db::scalar("SELECT MZ_Name FROM sys_MinZu WHERE MZ_Code = '56'").toString(),
                 QStringLiteral("基诺族"));
        // The native place of identity card 110105198001011234.
        const QString card = QStringLiteral("110105198001011234");
        // The place codes are prefixes of the card number: left(2) is "11", left(4) is "1101" and
        // left(6) is "110105".
        QCOMPARE(
            db::scalar("SELECT SF_Name FROM sys_ShengFen WHERE SF_Code = :c", {{"c", card.left(2)}})
                .toString(),
            QStringLiteral("北京市"));
        // This selects CS_Code itself, so it only proves that city 1101 exists.
        QCOMPARE(
            db::scalar("SELECT CS_Code FROM sys_ChengShi WHERE CS_Code = :c", {{"c", card.left(4)}})
                .toString(),
            QStringLiteral("1101"));
        QCOMPARE(
            db::scalar("SELECT QY_Name FROM sys_QuYu WHERE QY_Code = :c", {{"c", card.left(6)}})
                .toString(),
            QStringLiteral("朝阳区"));
        QVERIFY(db::scalar("SELECT COUNT(*) FROM sys_QuYu").toInt() > 2900);
        // Every district belongs to a seeded city, every city to a seeded province.
        QVERIFY(!db::exists("SELECT 1 FROM sys_QuYu q WHERE NOT EXISTS "
                            "(SELECT 1 FROM sys_ChengShi c WHERE c.CS_Code = q.CS_Code)"));
        QVERIFY(!db::exists("SELECT 1 FROM sys_ChengShi c WHERE NOT EXISTS "
                            "(SELECT 1 FROM sys_ShengFen s WHERE s.SF_Code = c.SF_Code)"));
    }
};

// The operations need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstDictionaryOperations)
#include "tst_dictionary_operations.moc"
