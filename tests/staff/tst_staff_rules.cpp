/*
 * Checks the staff rules against a fresh test database in each test: department naming, creation
 * and delete checks, dictionary save and delete checks, staff record saving with pictures and
 * hobbies, delete and blacklist refusals, place lookups from identity numbers, and the staff list
 * filter. Each test builds a test::TestDatabase and usually seeds it with seedStaffSetting and
 * addStaff. It then calls one rule and compares the refusal text it yields; an empty string means
 * the rule let the action through. Saves are also checked by reading the written rows back with
 * db::scalar and db::firstRow.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/places/IdentityPlaces.h"
#include "framework/places/PlaceOwnNames.h"
#include "staff/StaffFixture.h"
#include "staff/departments/DepartmentRules.h"
#include "staff/departments/DepartmentTree.h"
#include "staff/dictionaries/PersonnelDictionaries.h"
#include "staff/personnel/Blacklist.h"
#include "staff/personnel/StaffList.h"
#include "staff/personnel/StaffRecord.h"
#include "support/Refusals.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::staff;

namespace {

using vadu::test::refusalText;

// Turns the filter into SQL plus binds with staffListQuery, runs it and collects the pnl column in
// the order the query returns rows. The tests compare these lists in order, so that ordering is
// part of what they check.
QStringList listedStaff(const StaffListFilter& filter) {
    const StaffListQuery q = staffListQuery(filter);
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    QStringList pnls;
    while (sql.next())
        pnls << sql.value(QStringLiteral("pnl")).toString();
    return pnls;
}

// Finds the personnel dictionary whose table matches. A name not in personnelDictionaries() stops
// the whole test run through qFatal instead of returning.
const PersonnelDictionary& dictionary(const QString& table) {
    for (const auto& d : personnelDictionaries()) {
        if (d.table == table)
            return d;
    }
    qFatal("no dictionary");
}

} // namespace

class TstStaffRules : public QObject {
    Q_OBJECT

private slots:
    // A code is appended in parentheses after the name. A code of one space leaves the name alone,
    // while an empty code still gets the empty parentheses.
    void departmentText() {
        QCOMPARE(calSecName("前台部", "0101"), QStringLiteral("前台部 (0101)"));
        QCOMPARE(calSecName("总部", " "), QStringLiteral("总部"));
        QCOMPARE(calSecName("总部", ""), QStringLiteral("总部 ()"));
    }

    void companyRootIsCreatedOnce() {
        test::TestDatabase fixture;
        // Calling it twice gives no refusal either time and still leaves one row, so the second
        // call adds nothing.
        QVERIFY(!createCompanyRoot());
        QVERIFY(!createCompanyRoot());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_sec").toInt(), 1);
        const auto root = db::firstRow("SELECT secCode, secName, parentSecCode FROM HR_sec");
        // The root takes code 01 and has a null parent, which puts it at the top of the department
        // tree.
        QCOMPARE(root->value(0).toString(), QStringLiteral("01"));
        QCOMPARE(root->value(1).toString(), QStringLiteral("健身俱乐部"));
        QVERIFY(root->value(2).isNull());
        // Without a company code nothing is created.
        db::execute("DELETE FROM HR_sec");
        // With cm_id blanked, the call refuses with the same text a department save without a code
        // gets.
        db::execute("UPDATE sys_Parameter SET cm_id = ''");
        QCOMPARE(refusalText(createCompanyRoot()), QStringLiteral("请输入部门编码!"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_sec").toInt(), 0);
    }

    void departmentSaveChecks_data() {
        // previous is the code the department had before an edit. An edit may keep its own code
        // (0102 stays 0102), but moving onto another existing code (0102 onto 0101) is refused as
        // a duplicate. A code of one space counts as missing.
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no code") << true << "" << " " << "财务部" << "请输入部门编码!";
        QTest::newRow("no name") << true << "" << "0103" << "" << "请输入部门名称!";
        QTest::newRow("new code") << true << "" << "0103" << "财务部" << "";
        QTest::newRow("taken code") << true << "" << "0102" << "财务部" << "[0102]不能建立重复数据,请查证!";
        QTest::newRow("edit keeps its code") << false << "0102" << "0102" << "教练部" << "";
        QTest::newRow("edit onto another code") << false << "0102" << "0101" << "教练部" << "[0101]不能建立重复数据,请查证!";
        // clang-format on
    }
    void departmentSaveChecks() {
        QFETCH(bool, inserting);
        QFETCH(QString, previous);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Each row starts from its own database. seedStaffSetting supplies the departments 0101
        // and 0102 that the duplicate rows collide with.
        test::TestDatabase fixture;
        test::seedStaffSetting();
        QCOMPARE(refusalText(checkDepartmentSave({inserting, previous, code, name})), message);
    }

    void departmentDeleteRefusalsInOrder() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        // Staff 0001 is what makes department 0101 in use in the personnel records.
        test::addStaff({QStringLiteral("0001")});
        // The company with departments below it: sub-departments are named first.
        QCOMPARE(refusalText(checkDepartmentDelete("01", true)),
                 QStringLiteral("请先删除下级部门"));
        // Without sub-departments, the company row is still refused because it is the company.
        QCOMPARE(refusalText(checkDepartmentDelete("01", false)),
                 QStringLiteral("公司资料不能删除"));
        QCOMPARE(refusalText(checkDepartmentDelete("0101", false)),
                 QStringLiteral("[0101]在【人事档案】已使用,请查证!"));
        // A department with no sub-departments and no staff on it passes.
        QCOMPARE(refusalText(checkDepartmentDelete("010201", false)), QString());
    }

    void dictionaryDuplicatesPerTable() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        // Every dictionary goes through the same checks, with d.word naming the dictionary in the
        // missing-code and missing-name texts. Code 01 is already present in each seeded table,
        // and an edit that keeps 01 passes.
        for (const PersonnelDictionary& d : personnelDictionaries()) {
            QCOMPARE(refusalText(checkDictionarySave(d, {true, {}, "", "x"})),
                     QStringLiteral("请输入") + d.word + QStringLiteral("编码!"));
            QCOMPARE(refusalText(checkDictionarySave(d, {true, {}, "09", " "})),
                     QStringLiteral("请输入") + d.word + QStringLiteral("名称!"));
            QCOMPARE(refusalText(checkDictionarySave(d, {true, {}, "01", "x"})),
                     QStringLiteral("[01]不能建立重复数据,请查证!"));
            QCOMPARE(refusalText(checkDictionarySave(d, {false, "01", "01", "x"})), QString());
        }
        // A code of one dictionary is free in another.
        db::execute("INSERT INTO HR_zw (zwCode, zwName) VALUES ('05', '经理')");
        // Duplicates are looked for only in the dictionary's own table. Code 05 now exists in
        // HR_zw yet is free for HR_PersonnelType, while an HR_zw edit moving 01 onto 05 is
        // refused.
        QCOMPARE(
            refusalText(checkDictionarySave(dictionary("HR_PersonnelType"), {true, {}, "05", "x"})),
            QString());
        QCOMPARE(refusalText(checkDictionarySave(dictionary("HR_zw"), {false, "01", "05", "x"})),
                 QStringLiteral("[05]不能建立重复数据,请查证!"));
    }

    void dictionaryInUse() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // A reward row with rpCode 01 and a staff row with diCode 01 give the in-use checks
        // something to find.
        db::execute("INSERT INTO HR_perrepu (rpDate, pnl, rpCode) VALUES ('2026-03-01', '0001', "
                    "'01')");
        db::execute("UPDATE HR_Personnel SET diCode = '01'");
        // Personnel type 01 and position 01 are in use through the staff row from addStaff; the
        // reward type is in use through the HR_perrepu row. Each message names the document where
        // the code appears.
        QCOMPARE(refusalText(checkDictionaryDelete(dictionary("HR_PersonnelType"), "01")),
                 QStringLiteral("[01]在【人事档案】已使用,请查证!"));
        QCOMPARE(refusalText(checkDictionaryDelete(dictionary("HR_zw"), "01")),
                 QStringLiteral("[01]在【人事档案】已使用,请查证!"));
        QCOMPARE(refusalText(checkDictionaryDelete(dictionary("HR_repuType"), "01")),
                 QStringLiteral("[01]在【员工奖惩】已使用,请查证"));
        // Only the named table counts: a staff record's dismissal type does not block.
        QCOMPARE(refusalText(checkDictionaryDelete(dictionary("HR_dimissType"), "01")), QString());
        // Position code 02 is referenced by no row, so it may be deleted.
        QCOMPARE(refusalText(checkDictionaryDelete(dictionary("HR_zw"), "02")), QString());
    }

    void staffSave_data() {
        // message is the expected refusal. savedAs is the staff number the record should end up
        // under, empty when nothing is saved. An empty pnl draws the next number (HR0001 on a
        // fresh setting), and 0001 collides with the seeded staff. The mobile must have 11 digits:
        // 10 is refused and 11 passes.
        QTest::addColumn<QString>("pnl");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secCode");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("savedAs");
        // clang-format off
        QTest::newRow("empty name") << "" << " " << "0101" << "01" << "" << "请输入员工姓名!" << "";
        QTest::newRow("drawn number") << "" << "李四" << "0101" << "01" << "" << "" << "HR0001";
        QTest::newRow("own number") << "A7" << "李四" << "0101" << "01" << "" << "" << "A7";
        QTest::newRow("duplicate number") << "0001" << "李四" << "0101" << "01" << "" << "工号已存在,请重新输入!" << "";
        QTest::newRow("root leaves no department") << "A7" << "李四" << "" << "01" << "" << "请选择部门名称!" << "";
        QTest::newRow("no category") << "A7" << "李四" << "0101" << "" << "" << "请选择员工类别!" << "";
        QTest::newRow("mobile of 10") << "A7" << "李四" << "0101" << "01" << "1381234567" << "请输入正确的手机号!" << "";
        QTest::newRow("mobile of 11") << "A7" << "李四" << "0101" << "01" << "13812345678" << "" << "A7";
        // clang-format on
    }
    void staffSave() {
        QFETCH(QString, pnl);
        QFETCH(QString, name);
        QFETCH(QString, secCode);
        QFETCH(QString, typeCode);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        QFETCH(QString, savedAs);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        StaffRecordInput in;
        // secName rides along with the stored columns. Every row also carries a picture, a résumé
        // and three hobbies over two hobby types, so a refused save can be shown to leave all the
        // related tables empty.
        in.record = {{"pnl", pnl},         {"pname", name},
                     {"secCode", secCode}, {"pnlTypeCode", typeCode},
                     {"Mobile", mobile},   {"secName", "view only"}};
        in.photo1 = PictureChange::set("JPEG1");
        in.jianLi = QStringLiteral("简历");
        in.hobbies = {{"01", "001"}, {"01", "002"}, {"02", "010"}};
        const StaffSaveResult result = saveStaffRecord(in);
        QCOMPARE(result.refusalText(), message);
        // On refusal, only the seeded 0001 row remains, and no picture or hobby row exists.
        if (savedAs.isEmpty()) {
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_Personnel").toInt(), 1);
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_Photo").toInt(), 0);
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_AiHao").toInt(), 0);
            return;
        }
        // The number reported in the result, drawn or own, is the one the rows were written under.
        QCOMPARE(result.pnl, savedAs);
        QCOMPARE(test::staffValue(savedAs, "pname"), name);
        QCOMPARE(db::scalar("SELECT Photo1 FROM HR_Photo WHERE pnl = :p", {{"p", savedAs}})
                     .toByteArray(),
                 QByteArray("JPEG1"));
        QCOMPARE(
            db::scalar("SELECT JianLi FROM HR_Photo WHERE pnl = :p", {{"p", savedAs}}).toString(),
            QStringLiteral("简历"));
        // All three hobbies are kept, even though two of them share one type.
        QCOMPARE(staffHobbies(savedAs).size(), size_t(3));
    }

    void drawnNumberIsNotGivenTwice() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        StaffRecordInput in;
        in.record = {{"pnl", ""}, {"pname", "李四"}, {"secCode", ""}, {"pnlTypeCode", "01"}};
        // This save is refused for the empty department, yet it has already drawn HR0001. It
        // returns that number so the form can show it.
        const StaffSaveResult refused = saveStaffRecord(in);
        QCOMPARE(refused.refusalText(), QStringLiteral("请选择部门名称!"));
        QCOMPARE(refused.pnl, QStringLiteral("HR0001")); // shown in the record for the retry
        in.record.insert("secCode", "0101");
        // The next save draws HR0002: the refused attempt used up HR0001 instead of it being
        // handed out again.
        const StaffSaveResult other = saveStaffRecord(in);
        QCOMPARE(other.refusalText(), QString());
        QCOMPARE(other.pnl, QStringLiteral("HR0002"));
        // Putting the drawn number back into the record saves it as an own number, without a
        // duplicate refusal.
        in.record.insert("pnl", refused.pnl);
        QCOMPARE(saveStaffRecord(in).refusalText(), QString());
    }

    void staffEditReplacesHobbiesAndPictures() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        StaffRecordInput in;
        in.record = {
            {"pnl", "0007"}, {"pname", "王五"}, {"secCode", "0101"}, {"pnlTypeCode", "01"}};
        in.photo1 = PictureChange::set("A");
        in.twoCode = PictureChange::set("Q");
        in.hobbies = {{"01", "001"}, {"01", "002"}};
        QVERIFY(saveStaffRecord(in).ok());
        // Changes a column outside the input, so the edit below starts from an original that does
        // not know about it.
        db::execute("UPDATE HR_Personnel SET TrainerPrice = 150 WHERE pnl = '0007'");

        StaffRecordInput edit;
        edit.inserting = false;
        // original holds the values the form loaded. Compared with record, only pname differs.
        edit.original = in.record;
        edit.record = in.record;
        edit.record.insert("pname", "王五一");
        // clear empties a picture slot and set replaces one. A slot left untouched (twoCode here)
        // keeps what is stored.
        edit.photo1 = PictureChange::clear();
        edit.photo2 = PictureChange::set("L");
        // The hobby list replaces the two stored hobbies instead of adding to them.
        edit.hobbies = {{"02", "010"}};
        QVERIFY(saveStaffRecord(edit).ok());
        QCOMPARE(test::staffValue("0007", "pname"), QStringLiteral("王五一"));
        // A column this edit did not change keeps what another screen wrote meanwhile.
        QCOMPARE(test::staffValue("0007", "TrainerPrice").toDouble(), 150.0);
        // 0007 is the only staff saved here, so the single HR_Photo row is its own.
        const auto photo = db::firstRow("SELECT Photo1, Photo2, TwoCode FROM HR_Photo");
        QVERIFY(photo->value(0).isNull());
        QCOMPARE(photo->value(1).toByteArray(), QByteArray("L"));
        QCOMPARE(photo->value(2).toByteArray(), QByteArray("Q"));
        const auto hobbies = staffHobbies("0007");
        QCOMPARE(hobbies.size(), size_t(1));
        QCOMPARE(hobbies[0].second, QStringLiteral("010"));
    }

    void failedStaffSaveLeavesNothing() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        StaffRecordInput in;
        // The hobby rows cannot be written: the staff and picture rows must go with them.
        in.record = {
            {"pnl", "0008"}, {"pname", "赵六"}, {"secCode", "0101"}, {"pnlTypeCode", "01"}};
        in.photo1 = PictureChange::set("A");
        // Dropping the table makes the save hit a database error, even though the input has no
        // hobbies.
        db::execute("DROP TABLE HR_AiHao");
        const StaffSaveResult failed = saveStaffRecord(in);
        // A database failure is reported through error, not as a refusal. Both row counts stay at
        // zero afterwards.
        QVERIFY(!failed.refused());
        QVERIFY(!failed.error.isEmpty());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_Personnel").toInt(), 0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_Photo").toInt(), 0);
    }

    void staffDeleteRefusedWhileDocumentsNameIt() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // With no document naming 0001, it may be deleted.
        QCOMPARE(refusalText(checkStaffDelete("0001")), QString());
        db::execute("INSERT INTO HR_perleave (lvDate, pnl, lvTypeCode) VALUES ('2026-03-01', "
                    "'0001', '01')");
        QCOMPARE(refusalText(checkStaffDelete("0001")),
                 QStringLiteral("[0001]在【请假登记】已使用,请查证!"));
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode) VALUES ('2026-03-01', '0001', "
                    "'01')");
        // With both a leave row and a change row present, the change document is the one named, so
        // it is checked ahead of the leave registration.
        QCOMPARE(refusalText(checkStaffDelete("0001")),
                 QStringLiteral("[0001]在【员工异动】已使用,请查证!"));
    }

    // The national place dictionaries of a new database, and those an older version seeded
    // with the parents' names in front after the migration: each part of the address once.
    void seededPlacesReadOnce_data() {
        // seededBefore rewrites the seeded full names as the older seed did before the lookup. The
        // first six digits of each number pick the district. The rows cover the four cases in
        // their tags: a Beijing district, a province-city-district chain, a Chongqing county and a
        // county-level city of a province.
        QTest::addColumn<bool>("seededBefore");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("address");
        for (const bool before : {false, true}) {
            const char* tag = before ? "migrated: " : "new: ";
            // clang-format off
            QTest::addRow("%sBeijing district", tag) << before << "110105198804010011" << "北京市朝阳区";
            QTest::addRow("%sprovince city district", tag) << before << "320402198804010011" << "江苏省常州市天宁区";
            QTest::addRow("%sChongqing county", tag) << before << "500229198804010011" << "重庆市城口县";
            QTest::addRow("%scounty-level city of a province", tag) << before << "429004198804010011" << "湖北省仙桃市";
            // clang-format on
        }
    }
    void seededPlacesReadOnce() {
        QFETCH(bool, seededBefore);
        QFETCH(QString, number);
        QFETCH(QString, address);
        test::TestDatabase fixture;
        // The two UPDATEs prefix each city's full name with its province name, and each district's
        // with its city's full name (or with the province name for city rows matching the LIKE
        // pattern). This produces the repeated parts shown by the triple prefix checked next.
        if (seededBefore) {
            // As the earlier seed wrote them.
            db::execute("UPDATE sys_ChengShi SET CS_FullName = CASE WHEN CS_FullName = '' AND "
                        "CS_Name NOT LIKE '%直辖县级行政区划' THEN CS_Name ELSE (SELECT SF_Name "
                        "FROM sys_ShengFen s WHERE s.SF_Code = sys_ChengShi.SF_Code) || CS_Name "
                        "END");
            db::execute("UPDATE sys_QuYu SET QY_FullName = (SELECT CASE WHEN c.CS_Name LIKE "
                        "'%所辖县' THEN s.SF_Name ELSE c.CS_FullName END FROM sys_ChengShi c JOIN "
                        "sys_ShengFen s ON s.SF_Code = c.SF_Code WHERE c.CS_Code = "
                        "sys_QuYu.CS_Code) || QY_Name");
            QCOMPARE(framework::identityPlaces("110105198804010011").address,
                     QStringLiteral("北京市北京市北京市朝阳区"));
            // keepPlaceOwnNames runs inside a committed transaction. Afterwards each part of the
            // address is read only once.
            db::Transaction tx;
            framework::keepPlaceOwnNames();
            tx.commit();
        }
        QCOMPARE(framework::identityPlaces(number).address, address);
        // In both the new and the migrated case, city 3204 ends up with its own name as its stored
        // full name.
        QCOMPARE(
            db::scalar("SELECT CS_FullName FROM sys_ChengShi WHERE CS_Code = '3204'").toString(),
            QStringLiteral("常州市"));
    }

    void identityPlaces() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        framework::IdentityPlaces all = framework::identityPlaces("110105198804010011");
        // Here district 110105 yields province 110000 and city 110100.
        QCOMPARE(all.provinceCode, QStringLiteral("110000"));
        QCOMPARE(all.cityCode, QStringLiteral("110100"));
        QCOMPARE(all.districtCode, QStringLiteral("110105"));
        QCOMPARE(all.address, QStringLiteral("北京市朝阳区"));
        // District 110199 is unknown, so only the known city level reaches the address. An unknown
        // leading 99 yields no codes and an empty address.
        framework::IdentityPlaces some = framework::identityPlaces("110199198804010011");
        QCOMPARE(some.districtCode, QString());
        QCOMPARE(some.address, QStringLiteral("北京市"));
        framework::IdentityPlaces none = framework::identityPlaces("990105198804010011");
        QCOMPARE(none.provinceCode, QString());
        QCOMPARE(none.address, QString());
    }

    void staffListFilters() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        // addStaff takes a number, a name, a department and further fields. 0003 and 0004 get a
        // date that the results show marks them dismissed, and 0004 also gets a y flag that puts
        // it on the blacklist.
        test::addStaff({QStringLiteral("0001"), QStringLiteral("张三")});
        test::addStaff({QStringLiteral("0002"), QStringLiteral("张四"), QStringLiteral("0102")});
        test::addStaff({QStringLiteral("0003"), QStringLiteral("李五"), QStringLiteral("0101"),
                        QStringLiteral("01"), QStringLiteral("01"), QDate(2026, 1, 31)});
        test::addStaff({QStringLiteral("0004"), QStringLiteral("王六"), QStringLiteral("0101"),
                        QStringLiteral("01"), QStringLiteral("01"), QDate(2026, 1, 31),
                        QStringLiteral("y")});
        // Birthdays late in December and early in January, heights of 180 and 165, and 0002 as
        // trainer give the birthday, height and trainer filters something to separate.
        db::execute("UPDATE HR_Personnel SET Birthday = '1990-12-25', SG = 180 WHERE pnl = '0001'");
        db::execute("UPDATE HR_Personnel SET Birthday = '1991-01-05', SG = 165, "
                    "isTrainer = 'y' WHERE pnl = '0002'");

        StaffListFilter f; // defaults: employed and not blacklisted
        QCOMPARE(listedStaff(f), QStringList({"0001", "0002"}));
        f.department = "0102";
        QCOMPARE(listedStaff(f), QStringList({"0002"}));
        f.department = "0101";
        // Department, employment and blacklist settings combine: each narrows the list further.
        f.employment = StaffListFilter::Employment::Dismissed;
        QCOMPARE(listedStaff(f), QStringList({"0003"}));
        f.department.clear();
        f.blacklist = StaffListFilter::Blacklist::Listed;
        QCOMPARE(listedStaff(f), QStringList({"0004"}));
        f.employment = StaffListFilter::Employment::All;
        f.blacklist = StaffListFilter::Blacklist::All;
        // With both settings at All, every staff row comes back.
        QCOMPARE(listedStaff(f).size(), 4);

        StaffListFilter birthdays;
        birthdays.employment = StaffListFilter::Employment::All;
        // Month and day in any year: a span across the new year finds both ends of it.
        birthdays.birthdayFrom = QDate(2000, 12, 20);
        birthdays.birthdayTo = QDate(2000, 1, 10);
        QCOMPARE(listedStaff(birthdays), QStringList({"0001", "0002"}));
        // Ending at the last day of December keeps the span from wrapping, leaving only the
        // December birthday.
        birthdays.birthdayTo = QDate(2000, 12, 31);
        QCOMPARE(listedStaff(birthdays), QStringList({"0001"}));
        birthdays.birthdayFrom.reset();
        // With no From, To is an inclusive upper bound on month and day: the fifth of January is
        // kept.
        birthdays.birthdayTo = QDate(2000, 1, 5);
        QCOMPARE(listedStaff(birthdays), QStringList({"0002"}));

        StaffListFilter byText;
        // Prefix values are trimmed before matching, so " 张 " finds both names starting with 张.
        byText.prefix = {{"Pname", " 张 "}};
        QCOMPARE(listedStaff(byText), QStringList({"0001", "0002"}));
        for (const char* wildcard : {"%", "_"}) { // taken literally: nobody's name
            StaffListFilter literal;
            literal.prefix = {{"Pname", QString::fromLatin1(wildcard)}};
            QCOMPARE(listedStaff(literal), QStringList());
        }
        // A lower height bound of 170 keeps only the 180 row. Setting it back to 0 removes the
        // bound.
        byText.heightFrom = 170;
        QCOMPARE(listedStaff(byText), QStringList({"0001"}));
        byText.heightFrom = 0;
        byText.trainersOnly = true;
        QCOMPARE(listedStaff(byText), QStringList({"0002"}));
        StaffListFilter exact;
        // equal matches the whole value, unlike prefix, so 000 finds no staff number.
        exact.equal = {{"pnl", "000"}};
        QCOMPARE(listedStaff(exact), QStringList());
        exact.equal = {{"pnl", "0002"}};
        QCOMPARE(listedStaff(exact), QStringList({"0002"}));
    }

    void blacklistRefusals() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        test::addStaff({QStringLiteral("0002"), QStringLiteral("李四"), QStringLiteral("0101"),
                        QStringLiteral("01"), QStringLiteral("01"), QDate(2026, 2, 1)});
        // Staff still employed must be dismissed before blacklisting. The check and the action
        // refuse with the same text, and the action returns it as its result.
        QCOMPARE(refusalText(checkBlacklist("0001")), QStringLiteral("需先办理离职手续才能拉黑!"));
        QCOMPARE(blacklistStaff("0001"), QStringLiteral("需先办理离职手续才能拉黑!"));
        QCOMPARE(refusalText(checkUnblacklist("0002")), QStringLiteral("非黑名单员工!"));
        QCOMPARE(refusalText(checkBlacklist("0002")), QString());
        // On success the action returns its done message and sets isBlacklist to y. Unblacklisting
        // sets it back to n, and a second call in either direction is refused.
        QCOMPARE(blacklistStaff("0002"), QStringLiteral("执行成功!"));
        QCOMPARE(test::staffValue("0002", "isBlacklist"), QStringLiteral("y"));
        QCOMPARE(refusalText(checkBlacklist("0002")), QStringLiteral("已经是黑名单员工!"));
        QCOMPARE(blacklistStaff("0002"), QStringLiteral("已经是黑名单员工!"));
        QCOMPARE(unblacklistStaff("0002"), QStringLiteral("执行成功!"));
        QCOMPARE(test::staffValue("0002", "isBlacklist"), QStringLiteral("n"));
        QCOMPARE(unblacklistStaff("0002"), QStringLiteral("非黑名单员工!"));
    }
};

QTEST_MAIN(TstStaffRules)
#include "tst_staff_rules.moc"
