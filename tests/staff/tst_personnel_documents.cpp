/*
 * Tests the checks and audits of the four personnel document kinds (staff changes, rewards and
 * penalties, dismissals and leave) against a fresh database in every test. Each test opens a
 * test::TestDatabase, seeds the small staff setting, adds staff 0001 and any documents, then calls
 * checkPersonnelDocument, documentStaffPicker or runPersonnelProcedure. It compares the refusal or
 * answer text and the rows left behind. runPersonnelProcedure takes mode "1" to audit and "2" to
 * un-audit. Change and dismissal audits rewrite the HR_Personnel record, while reward and leave
 * audits only stamp the auditor. The helpers find a kind by its table, run the picker query,
 * insert documents and read the auditor or the staff record as one string.
 */
#include "db/Dialect.h"
#include "db/Sql.h"
#include "staff/StaffFixture.h"
#include "staff/documents/PersonnelDocumentKind.h"
#include "staff/documents/PersonnelProcedures.h"
#include "staff/documents/StaffPicker.h"
#include "support/Refusals.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::staff;

namespace {

using vadu::test::refusalText;

// Searches the four kinds for the one whose table matches. A table name in a data row that matches
// none makes qFatal end the whole run, so no test goes on with a bad reference.
const PersonnelDocumentKind& kindNamed(const QString& table) {
    for (const PersonnelDocumentKind* k :
         {&staffChangeKind(), &rewardPenaltyKind(), &dismissalKind(), &leaveKind()}) {
        if (k->table == table)
            return *k;
    }
    qFatal("no kind");
}

// Runs the picker's SQL with its own bound parameters and collects the first column in the order
// the query returns it. The callers compare against ordered lists, so a change in the query's
// ordering fails them.
QStringList pickable(const QDate& date) {
    const framework::PickerQuery q = documentStaffPicker(date);
    db::Sql sql(q.sql);
    sql.bind(q.params).exec();
    QStringList pnls;
    while (sql.next())
        pnls << sql.value(0).toString();
    return pnls;
}

// One document of each kind on 2026-03-02 for staff 0001, not audited.
void addDocuments() {
    // A change from 0101/01/01 to 0102/02/02: department, staff type and position all move, which
    // staffChangeAudit and changeToAVanishedRowIsRefused rely on.
    db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode1, secCode2, pnlTypeCode1, "
                "pnlTypeCode2, zwCode1, zwCode2) VALUES ('2026-03-02', '0001', '01', '0101', "
                "'0102', '01', '02', '01', '02')");
    db::execute("INSERT INTO HR_perrepu (rpDate, pnl, rpCode, rpMoney) VALUES ('2026-03-02', "
                "'0001', '01', 100)");
    db::execute("INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-03-02', '0001', '01')");
    // The leave has lvStatus '1', the unit the memberChecks rows call days, and spans 03-02 to
    // 03-03.
    db::execute("INSERT INTO HR_perleave (lvDate, pnl, lvTypeCode, lvStatus, lvBegDate, "
                "lvEndDate) VALUES ('2026-03-02', '0001', '01', '1', '2026-03-02', '2026-03-03')");
}

// The table and date column are pasted into the SQL text and only the date is bound. A document
// that is not audited has a null shUser, which reads back as an empty QString.
QString auditor(const QString& table, const QString& dateColumn, const QString& date) {
    return db::scalar(QStringLiteral("SELECT shUser FROM %1 WHERE %2 = :d AND pnl = '0001'")
                          .arg(table, dateColumn),
                      {{"d", date}})
        .toString();
}

// The date of every document addDocuments inserts and the date most procedures are run for.
const QDate kDay(2026, 3, 2);

// One step of an audit order: "a" audits, "u" un-audits; "c" a change, "d" a dismissal; 1 is the
// document of 05-01, 2 the one of 05-10. `record` is the staff record after the step:
// department|type|position|dismissal date|dismissal type.
struct AuditStep {
    // Three letters: at(0) is 'a' or 'u', at(1) is 'c' or 'd', at(2) is '1' or '2';
    // recordFollowsLatestAuditedDocument decodes them, so any other letter falls to the second
    // choice.
    QString step;
    // The text runPersonnelProcedure must answer for this step.
    QString answer;
    // The expected staffRecord() after the step, e.g. "0102|01|01||" for an undismissed record in
    // 0102.
    QString record;
};
using AuditSteps = QList<AuditStep>;

// Staff 0001 in 0101/01/01 with changes to 0102/01/01 on 05-01 and to 010201/02/02 on 05-10,
// and dismissals of type 01 on 05-01 and of type 02 on 05-10, none audited.
void addTwoOfEach() {
    // Only pnl is given, so 0001 takes the StaffRow defaults: department 0101, type 01, position
    // 01, no dismissal date, not blacklisted.
    test::addStaff({QStringLiteral("0001")});
    // seedStaffSetting holds only dismissal type 01, so the 05-10 dismissal needs type 02 added.
    db::execute("INSERT INTO HR_dimissType (diCode, diName) VALUES ('02', '辞退')");
    // The 05-01 change moves only the department; the 05-10 one moves all three, so the record
    // tells which change it follows.
    db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode1, secCode2, pnlTypeCode1, "
                "pnlTypeCode2, zwCode1, zwCode2) VALUES "
                "('2026-05-01', '0001', '01', '0101', '0102', '01', '01', '01', '01'), "
                "('2026-05-10', '0001', '01', '0101', '010201', '01', '02', '01', '02')");
    db::execute("INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-05-01', '0001', '01'), "
                "('2026-05-10', '0001', '02')");
}

// Joins department, type, position, dismissal date and dismissal type with '|'. mid(5) drops the
// year from the ISO date, so 2026-05-10 gives "05-10". An invalid date gives an empty string,
// which is why an undismissed record ends in "||".
QString staffRecord() {
    const auto row = db::firstRow("SELECT secCode, pnlTypeCode, zwCode, didate, diCode "
                                  "FROM HR_Personnel WHERE pnl = '0001'");
    return QStringList{row->value(0).toString(), row->value(1).toString(), row->value(2).toString(),
                       db::readDate(row->value(3)).toString(Qt::ISODate).mid(5),
                       row->value(4).toString()}
        .join('|');
}

} // namespace

// The macro must stand at global scope; it lets AuditStep and AuditSteps be QTest columns and be
// read back by QFETCH.
Q_DECLARE_METATYPE(AuditStep)
Q_DECLARE_METATYPE(AuditSteps)

namespace {} // namespace

// Each slot with a _data partner runs once per row added there, and each run opens its own
// TestDatabase, so no row sees another's rows.
class TstPersonnelDocuments : public QObject {
    Q_OBJECT

private slots:
    // The rows are added in the order the common checks run: date, staff, known staff, type, known
    // type, duplicate key. Each row breaks only its own value, so a failing row shows which check
    // came first.
    void commonChecksInOrder_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("pnl");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        for (const QString table : {"HR_perch", "HR_perrepu", "HR_perdi", "HR_perleave"}) {
            const PersonnelDocumentKind& k = kindNamed(table);
            // QTest::newRow takes a const char*, so the row name is built from the Latin-1 bytes
            // of the table.
            const QByteArray t = table.toLatin1();
            // clang-format off
            QTest::newRow(t + " no date") << table << QDate() << "0001" << "01" << k.missingDateText();
            // The staff number is a single space, and the expected "enter staff" refusal shows
            // that blank counts as empty.
            QTest::newRow(t + " no staff") << table << kDay << " " << "01" << "请输入工号!";
            QTest::newRow(t + " unknown staff") << table << kDay << "0999" << "01" << "工号[0999]不存在,请查证!";
            QTest::newRow(t + " no type") << table << kDay << "0001" << "" << QStringLiteral("请输入") + k.typeWord + "!";
            QTest::newRow(t + " unknown type") << table << kDay << "0001" << "09" << k.typeWord + QStringLiteral("编码[09]不存在,请查证!");
            // 2026-03-01 collides with the row commonChecksInOrder inserts before it checks,
            // giving the key "[date->staff]" in the refusal.
            QTest::newRow(t + " duplicate") << table << QDate(2026, 3, 1) << "0001" << "01" << "[2026-03-01->0001]不能建立重复数据,请查证!";
            // clang-format on
        }
        // clang-format off
        QTest::newRow("perch no date") << "HR_perch" << QDate() << "" << "" << "请输入异动日期!";
        // This row and the one above it also leave staff and type empty, so the date refusal must
        // come before the other checks.
        QTest::newRow("leave no date") << "HR_perleave" << QDate() << "" << "" << "请输入请假日期!";
        // clang-format on
    }
    // Each run seeds staff 0001 and one document of the kind on 2026-03-01 for the duplicate row.
    void commonChecksInOrder() {
        QFETCH(QString, table);
        QFETCH(QDate, date);
        QFETCH(QString, pnl);
        QFETCH(QString, type);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        const PersonnelDocumentKind& k = kindNamed(table);
        // Only the kind's own date and type columns are filled, with type 01, the code
        // seedStaffSetting gives every dictionary.
        db::execute(QStringLiteral("INSERT INTO %1 (%2, pnl, %3) VALUES ('2026-03-01', '0001', "
                                   "'01')")
                        .arg(k.table, k.dateColumn, k.typeColumn));
        PersonnelDocumentInput in;
        in.date = date;
        in.pnl = pnl;
        in.type = type;
        // These values pass both the change and the leave member checks, so any refusal must come
        // from the common checks.
        in.values = {{"secCode2", "0102"},        {"pnlTypeCode2", "02"},
                     {"zwCode2", "02"},           {"lvStatus", "1"},
                     {"lvBegDate", "2026-03-01"}, {"lvEndDate", "2026-03-01"}};
        QCOMPARE(refusalText(checkPersonnelDocument(k, in)), message);
    }

    // Editing a document carries its previous key, so the duplicate check must skip that document
    // itself.
    void editKeepsOrMovesItsKey() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        db::execute("INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-03-01', '0001', "
                    "'01'), ('2026-03-05', '0001', '01')");
        // Two dismissals exist, on 03-01 and 03-05; the edited one is 03-01.
        PersonnelDocumentInput in;
        in.inserting = false;
        in.previousDate = QDate(2026, 3, 1);
        in.previousPnl = "0001";
        in.date = in.previousDate;
        in.pnl = "0001";
        in.type = "01";
        // Keeping its own key is accepted.
        QCOMPARE(refusalText(checkPersonnelDocument(dismissalKind(), in)), QString());
        in.date = QDate(2026, 3, 5);
        // Moving onto 03-05 collides with the other dismissal.
        QCOMPARE(refusalText(checkPersonnelDocument(dismissalKind(), in)),
                 QStringLiteral("[2026-03-05->0001]不能建立重复数据,请查证!"));
        in.date = QDate(2026, 3, 6);
        // Moving onto 03-06 is accepted.
        QCOMPARE(refusalText(checkPersonnelDocument(dismissalKind(), in)), QString());
    }

    // Each row starts from a complete set of member values and spoils one with `with`. `with`
    // takes the map by value and returns a changed copy, so `after`, `days` and `hours` stay
    // intact for the next row.
    void memberChecks_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        const QVariantMap after{{"secCode2", "0102"}, {"pnlTypeCode2", "02"}, {"zwCode2", "02"}};
        auto with = [](QVariantMap m, const char* k, const QVariant& v) {
            m.insert(QString::fromLatin1(k), v);
            return m;
        };
        // clang-format off
        QTest::newRow("change complete") << "HR_perch" << after << "";
        QTest::newRow("no department after") << "HR_perch" << with(after, "secCode2", "") << "请输入异动后部门名称!";
        QTest::newRow("unknown department after") << "HR_perch" << with(after, "secCode2", "77") << "异动后部门编码[77]不存在,请查证!";
        QTest::newRow("no category after") << "HR_perch" << with(after, "pnlTypeCode2", "") << "请输入异动后员工类别!";
        QTest::newRow("unknown category after") << "HR_perch" << with(after, "pnlTypeCode2", "77") << "异动后员工类别编码[77]不存在,请查证!";
        QTest::newRow("no position after") << "HR_perch" << with(after, "zwCode2", "") << "请输入异动后职务名称!";
        QTest::newRow("unknown position after") << "HR_perch" << with(after, "zwCode2", "77") << "异动后职务编码[77]不存在,请查证!";
        // clang-format on

        const QVariantMap days{
            {"lvStatus", "1"}, {"lvBegDate", "2026-03-02"}, {"lvEndDate", "2026-03-04"}};
        // Status '2' is the unit these rows call hours: both dates must be equal and the times
        // take HH:MM. 23:59 is accepted and 24:00 is not, and "8:30" without its leading zero is
        // refused.
        const QVariantMap hours{{"lvStatus", "2"},
                                {"lvBegDate", "2026-03-02"},
                                {"lvEndDate", "2026-03-02"},
                                {"lvBegTime", "08:30"},
                                {"lvEndTime", "23:59"}};
        // clang-format off
        QTest::newRow("days") << "HR_perleave" << days << "";
        QTest::newRow("days without begin") << "HR_perleave" << with(days, "lvBegDate", QVariant()) << "请输入开始日期!";
        QTest::newRow("days without end") << "HR_perleave" << with(days, "lvEndDate", QVariant()) << "请输入结束日期!";
        QTest::newRow("days ending before they begin") << "HR_perleave" << with(days, "lvEndDate", "2026-03-01") << "结束日期不能早于开始日期!";
        QTest::newRow("hours to 23:59") << "HR_perleave" << hours << "";
        QTest::newRow("hours on two dates") << "HR_perleave" << with(hours, "lvEndDate", "2026-03-03") << "开始日期跟结束日期必须相同!";
        QTest::newRow("begin 8:30") << "HR_perleave" << with(hours, "lvBegTime", "8:30") << "起始时间格式8:30错误";
        QTest::newRow("end 24:00") << "HR_perleave" << with(hours, "lvEndTime", "24:00") << "结束时间格式24:00错误";
        QTest::newRow("hours ending before they begin") << "HR_perleave" << with(hours, "lvEndTime", "08:00") << "结束时间不能早于开始时间!";
        // With lvStatus 3 and no dates at all there is no refusal, so the begin and end checks do
        // not apply to status 3.
        QTest::newRow("unknown unit skips the span") << "HR_perleave" << QVariantMap{{"lvStatus", "3"}} << "";
        // A reward given no member values at all passes, so that kind adds no checks of its own.
        QTest::newRow("reward has no further checks") << "HR_perrepu" << QVariantMap{} << "";
        // clang-format on
    }
    // Date, staff and type are always valid here, so only the member values can cause a refusal.
    void memberChecks() {
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        PersonnelDocumentInput in;
        in.date = kDay;
        in.pnl = "0001";
        in.type = "01";
        in.values = values;
        QCOMPARE(refusalText(checkPersonnelDocument(kindNamed(table), in)), message);
    }

    // 0002 was dismissed 03-01 and 0003 on 03-02; 0004 was dismissed 03-01 and is blacklisted.
    void staffPickerLeavesOutBlacklistedAndDismissed() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // Aggregate initialization follows the field order of StaffRow: pnl, name, department,
        // type, position, dismissal date, blacklist flag.
        test::addStaff({QStringLiteral("0002"), "李四", "0101", "01", "01", QDate(2026, 3, 1)});
        test::addStaff({QStringLiteral("0003"), "王五", "0101", "01", "01", QDate(2026, 3, 2)});
        test::addStaff({QStringLiteral("0004"), "赵六", "0101", "01", "01", QDate(2026, 3, 1),
                        QStringLiteral("y")});
        // On 03-02, 0002 is out and 0003 is kept, so only a dismissal dated before the picker's
        // date leaves a staff member out.
        QCOMPARE(pickable(kDay), QStringList({"0001", "0003"}));
        // On 02-01 no dismissal has happened yet, yet 0004 stays out: blacklisted staff are left
        // out whatever the date.
        QCOMPARE(pickable(QDate(2026, 2, 1)), QStringList({"0001", "0002", "0003"}));
        // With no date, no one is left out for dismissal, only for the blacklist.
        QCOMPARE(pickable(QDate()), QStringList({"0001", "0002", "0003"}));
    }

    // The audit copies the change's "after" department, type and position into the staff record.
    void staffChangeAudit() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        addDocuments();
        const ProcedureAnswer audited =
            runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "1");
        QCOMPARE(audited.text(), QStringLiteral("审核成功!"));
        QCOMPARE(auditor("HR_perch", "chDate", "2026-03-02"), QStringLiteral("admin"));
        // The audit also stamps shdate beside the auditor.
        QVERIFY(!db::scalar("SELECT shdate FROM HR_perch").isNull());
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0102"));
        QCOMPARE(test::staffValue("0001", "pnlTypeCode"), QStringLiteral("02"));
        QCOMPARE(test::staffValue("0001", "zwCode"), QStringLiteral("02"));
        // A second audit answers "already audited" without redoing the change.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "1").text(),
                 QStringLiteral("已审核!"));

        // A later audited change keeps this one from being undone, and the refusal
        // changes nothing.
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode2, pnlTypeCode2, zwCode2) "
                    "VALUES ('2026-04-01', '0001', '01', '0101', '02', '02')");
        // The 04-01 change moves the department back to 0101 and becomes the latest audited
        // change.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", QDate(2026, 4, 1), "admin", "1").text(),
                 QStringLiteral("审核成功!"));
        // Un-auditing 03-02 is refused while a later change stays audited.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("该员工已有后续异动,不能反审核!"));
        QCOMPARE(auditor("HR_perch", "chDate", "2026-03-02"), QStringLiteral("admin"));
        // The refused un-audit left the record as the 04-01 change set it.
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0101"));
        // Undone from the latest back, each restores what the record held before it.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", QDate(2026, 4, 1), "admin", "2").text(),
                 QStringLiteral("反审核成功!"));
        // Undoing 04-01 puts back what 03-02 had set, not the record before any change.
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0102"));
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("反审核成功!"));
        // With both undone, the record is back to the values staff 0001 started with.
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0101"));
        QCOMPARE(test::staffValue("0001", "pnlTypeCode"), QStringLiteral("01"));
        QCOMPARE(test::staffValue("0001", "zwCode"), QStringLiteral("01"));
        // The un-audit clears shdate as well.
        QVERIFY(db::scalar("SELECT shdate FROM HR_perch WHERE chDate = '2026-03-02'").isNull());
        // Un-auditing a document that is not audited answers "not audited".
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("未审核!"));

        // A record changed by hand after the audit is not overwritten by an un-audit.
        runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "1");
        // After re-auditing 03-02, the record moves by hand to 010201, so it no longer holds what
        // the audit set.
        db::execute("UPDATE HR_Personnel SET secCode = '010201' WHERE pnl = '0001'");
        // The un-audit is refused with the same "later change" text and leaves the hand edit and
        // the stamp in place.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("该员工已有后续异动,不能反审核!"));
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("010201"));
        QCOMPARE(auditor("HR_perch", "chDate", "2026-03-02"), QStringLiteral("admin"));
    }

    // Auditing a dismissal writes its date and type into the staff record; un-auditing nulls both
    // and clears the stamp.
    void dismissalAudit() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        addDocuments();
        QCOMPARE(runPersonnelProcedure(pro_perdi, "0001", kDay, "admin", "1").text(),
                 QStringLiteral("审核成功!"));
        QCOMPARE(db::readDate(db::scalar("SELECT didate FROM HR_Personnel")), kDay);
        QCOMPARE(test::staffValue("0001", "diCode"), QStringLiteral("01"));
        db::execute("UPDATE HR_Personnel SET isBlacklist = 'y'");
        // Un-auditing a blacklisted staff member's dismissal is refused, and the record and the
        // stamp stay.
        QCOMPARE(runPersonnelProcedure(pro_perdi, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("黑名单员工不能反审核离职!"));
        QCOMPARE(auditor("HR_perdi", "diDate", "2026-03-02"), QStringLiteral("admin"));
        QCOMPARE(db::readDate(db::scalar("SELECT didate FROM HR_Personnel")), kDay);
        db::execute("UPDATE HR_Personnel SET isBlacklist = 'n'");
        QCOMPARE(runPersonnelProcedure(pro_perdi, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("反审核成功!"));
        QVERIFY(db::scalar("SELECT didate FROM HR_Personnel").isNull());
        QVERIFY(db::scalar("SELECT diCode FROM HR_Personnel").isNull());
        QCOMPARE(auditor("HR_perdi", "diDate", "2026-03-02"), QString());
    }

    // The record follows the audited document with the latest date, whatever the order of the
    // audits; only the latest audited document of a kind can be undone, and that puts back the
    // one before it, or the record as it was before any.
    void recordFollowsLatestAuditedDocument_data() {
        // Every row starts from addTwoOfEach: changes and dismissals on 05-01 (1) and 05-10 (2).
        QTest::addColumn<AuditSteps>("steps");
        const QString ok = QStringLiteral("审核成功!");
        const QString undone = QStringLiteral("反审核成功!");
        const QString later = QStringLiteral("该员工已有后续异动,不能反审核!");
        // base is the record before any audit; c1 and c2 are the record after the 05-01 and 05-10
        // changes.
        const QString base = QStringLiteral("0101|01|01||");
        const QString c1 = QStringLiteral("0102|01|01||");
        const QString c2 = QStringLiteral("010201|02|02||");
        // Auditing c1 after c2 leaves c2, the later one, in force. uc1 is refused while c2 stays
        // audited, and uc2 then puts back c1 because c1 is still audited.
        QTest::newRow("changes, newer audited first") << AuditSteps{{"ac2", ok, c2},
                                                                    {"ac1", ok, c2},
                                                                    {"uc1", later, c2},
                                                                    {"uc2", undone, c1},
                                                                    {"uc1", undone, base}};
        QTest::newRow("changes, in date order") << AuditSteps{
            {"ac1", ok, c1}, {"ac2", ok, c2},     {"uc1", later, c2},   {"uc2", undone, c1},
            {"ac2", ok, c2}, {"uc2", undone, c1}, {"uc1", undone, base}};
        // Undoing c2 with no earlier change audited puts back base; c1 audited afterwards still
        // takes effect.
        QTest::newRow("changes, newer undone before the older is audited")
            << AuditSteps{{"ac2", ok, c2}, {"uc2", undone, base}, {"ac1", ok, c1},
                          {"ac2", ok, c2}, {"uc2", undone, c1},   {"uc1", undone, base}};
        QTest::newRow("changes, newer audited first, then undone first")
            << AuditSteps{{"ac2", ok, c2}, {"ac1", ok, c2},     {"uc2", undone, c1},
                          {"ac2", ok, c2}, {"uc2", undone, c1}, {"uc1", undone, base}};
        // Dismissals leave the department, type and position at base and fill in the date and
        // type.
        const QString d1 = QStringLiteral("0101|01|01|05-01|01");
        const QString d2 = QStringLiteral("0101|01|01|05-10|02");
        QTest::newRow("dismissals, newer audited first") << AuditSteps{{"ad2", ok, d2},
                                                                       {"ad1", ok, d2},
                                                                       {"ud1", later, d2},
                                                                       {"ud2", undone, d1},
                                                                       {"ud1", undone, base}};
        QTest::newRow("dismissals, in date order") << AuditSteps{{"ad1", ok, d1},
                                                                 {"ad2", ok, d2},
                                                                 {"ud1", later, d2},
                                                                 {"ud2", undone, d1},
                                                                 {"ud1", undone, base}};
        // The 05-01 change moves the department under the 05-10 dismissal. It can be undone
        // although a later dismissal is audited, because only a later document of the same kind
        // blocks the un-audit.
        QTest::newRow("a change and a dismissal are counted apart")
            << AuditSteps{{"ad2", ok, d2},
                          {"ac1", ok, QStringLiteral("0102|01|01|05-10|02")},
                          {"uc1", undone, d2},
                          {"ud2", undone, base}};
    }
    // For example "ud2" runs the dismissal procedure for 05-10 in mode "2". On a wrong record,
    // QVERIFY2 prints the step and the record actually read.
    void recordFollowsLatestAuditedDocument() {
        QFETCH(AuditSteps, steps);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        addTwoOfEach();
        for (const AuditStep& s : steps) {
            const QDate date = s.step.at(2) == '1' ? QDate(2026, 5, 1) : QDate(2026, 5, 10);
            const PersonnelProcedure procedure = s.step.at(1) == 'c' ? pro_perch : pro_perdi;
            const QString mode = s.step.at(0) == 'a' ? QStringLiteral("1") : QStringLiteral("2");
            QCOMPARE(runPersonnelProcedure(procedure, "0001", date, "admin", mode).text(),
                     s.answer);
            QVERIFY2(staffRecord() == s.record,
                     qPrintable(s.step + QStringLiteral(": ") + staffRecord()));
        }
    }

    // A department, staff type or position deleted after the change was entered: the audit is
    // refused naming it, and neither the record nor the document changes.
    void changeToAVanishedRowIsRefused_data() {
        // Each row deletes the row the 03-02 change moves to; the message names the "after" code.
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("message");
        QTest::newRow("department") << "DELETE FROM HR_sec WHERE secCode = '0102'"
                                    << "异动后部门编码[0102]不存在,请查证!";
        QTest::newRow("staff type") << "DELETE FROM HR_PersonnelType WHERE pnlTypeCode = '02'"
                                    << "异动后员工类别编码[02]不存在,请查证!";
        QTest::newRow("position") << "DELETE FROM HR_zw WHERE zwCode = '02'"
                                  << "异动后职务编码[02]不存在,请查证!";
    }
    void changeToAVanishedRowIsRefused() {
        QFETCH(QString, deletion);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        addDocuments(); // to 0102/02/02
        db::execute(deletion);
        // The audit is refused with the message that names the deleted code.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "admin", "1").text(), message);
        // The refusal leaves the document unaudited and the record at staff 0001's start.
        QCOMPARE(auditor("HR_perch", "chDate", "2026-03-02"), QString());
        QCOMPARE(staffRecord(), QStringLiteral("0101|01|01||"));
    }

    // An un-audit that would put back a department, staff type or position deleted since: it
    // is refused naming it, and the document stays audited with the record as it set it. What
    // is put back is the record before any change, or the change audited before this one.
    void unauditToAVanishedRowIsRefused_data() {
        // When earlierChange is true, the 05-01 change is audited first, so un-auditing 05-10
        // would put back 0102/01/01 instead of the start record 0101/01/01.
        QTest::addColumn<bool>("earlierChange");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("message");
        QTest::newRow("department before any change")
            << false << "DELETE FROM HR_sec WHERE secCode = '0101'"
            << "异动前部门编码[0101]不存在,请查证!";
        QTest::newRow("staff type before any change")
            << false << "DELETE FROM HR_PersonnelType WHERE pnlTypeCode = '01'"
            << "异动前员工类别编码[01]不存在,请查证!";
        QTest::newRow("position before any change")
            << false << "DELETE FROM HR_zw WHERE zwCode = '01'"
            << "异动前职务编码[01]不存在,请查证!";
        // 0102 is the department only the 05-01 change set, so this row needs earlierChange.
        QTest::newRow("department of the change before")
            << true << "DELETE FROM HR_sec WHERE secCode = '0102'"
            << "异动前部门编码[0102]不存在,请查证!";
    }
    void unauditToAVanishedRowIsRefused() {
        QFETCH(bool, earlierChange);
        QFETCH(QString, deletion);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        addTwoOfEach(); // 0101/01/01, to 0102/01/01 on 05-01 and to 010201/02/02 on 05-10
        // A QCOMPARE under an if without braces: the check runs only in the earlierChange rows.
        if (earlierChange)
            QCOMPARE(
                runPersonnelProcedure(pro_perch, "0001", QDate(2026, 5, 1), "admin", "1").text(),
                QStringLiteral("审核成功!"));
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", QDate(2026, 5, 10), "admin", "1").text(),
                 QStringLiteral("审核成功!"));
        // The deletion comes after both audits, so only the un-audit can meet the missing row.
        db::execute(deletion);
        // The message names the code the un-audit would put back, as a "before" code.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", QDate(2026, 5, 10), "admin", "2").text(),
                 message);
        // The refused un-audit leaves the stamp and the 05-10 record as they were.
        QCOMPARE(auditor("HR_perch", "chDate", "2026-05-10"), QStringLiteral("admin"));
        QCOMPARE(staffRecord(), QStringLiteral("010201|02|02||"));
    }

    // Rewards and leave share one run, because auditing them touches no staff record.
    void stampOnlyAudits_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("reward") << "HR_perrepu";
        QTest::newRow("leave") << "HR_perleave";
    }
    // One document per kind from addDocuments, dated kDay, for staff 0001.
    void stampOnlyAudits() {
        QFETCH(QString, table);
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        addDocuments();
        const PersonnelDocumentKind& k = kindNamed(table);
        // Un-auditing before any audit answers "not audited".
        QCOMPARE(runPersonnelProcedure(k.procedure, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("未审核!"));
        QCOMPARE(runPersonnelProcedure(k.procedure, "0001", kDay, "admin", "1").text(),
                 QStringLiteral("审核成功!"));
        QCOMPARE(auditor(k.table, k.dateColumn, "2026-03-02"), QStringLiteral("admin"));
        // A second audit by another user answers "already audited" and keeps the first auditor.
        QCOMPARE(runPersonnelProcedure(k.procedure, "0001", kDay, "boss", "1").text(),
                 QStringLiteral("已审核!"));
        QCOMPARE(auditor(k.table, k.dateColumn, "2026-03-02"), QStringLiteral("admin"));
        QCOMPARE(runPersonnelProcedure(k.procedure, "0001", kDay, "admin", "2").text(),
                 QStringLiteral("反审核成功!"));
        QCOMPARE(auditor(k.table, k.dateColumn, "2026-03-02"), QString());
        // Staff 0002 has no document on that day, so the answer is that the document does not
        // exist.
        QCOMPARE(runPersonnelProcedure(k.procedure, "0002", kDay, "admin", "1").text(),
                 QStringLiteral("单据不存在,请刷新!"));
        // An auditor of a single space counts as empty; the refusal leaves the document unstamped.
        QCOMPARE(runPersonnelProcedure(k.procedure, "0001", kDay, " ", "1").text(),
                 QStringLiteral("审核用户不能为空!"));
        QCOMPARE(auditor(k.table, k.dateColumn, "2026-03-02"), QString());
        // Nothing of the staff record changes.
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0101"));
        QVERIFY(db::scalar("SELECT didate FROM HR_Personnel").isNull());
    }
};

// QTEST_MAIN supplies main, which runs every private slot of the class in turn.
QTEST_MAIN(TstPersonnelDocuments)
#include "tst_personnel_documents.moc"
