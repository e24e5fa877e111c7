// Staff: 2,000 staff in 40 departments and 100,000 personnel documents. Times the staff list
// with its default filters, the list of one department (a tree change), the leave list that
// opens the leave page and the staff change list of one department, then saveStaffRecord with
// a photo and 20 hobbies and pro_perch, each against the bare statements they perform. On a
// new SQLite database in a temporary folder, or on PostgreSQL when VADU_BENCH_PG names one.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/SqlFilter.h"
#include "staff/documents/PersonnelDocumentKind.h"
#include "staff/documents/PersonnelProcedures.h"
#include "staff/personnel/StaffList.h"
#include "staff/personnel/StaffRecord.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <cstdio>

using namespace vadu;
using namespace vadu::staff;
using vadu::framework::SqlFilter;

namespace {

// Staff member i goes to department i % 40, so with the default 2,000 staff each department, D007
// included, holds 50 of them (staff 7, 47, 87, ...).
const int kDepartments = 40;
// Base day for the staff creation stamp, for every generated document day and for the days the
// leave list and the audits look up.
const QDate kFirstDay(2020, 1, 1);

// Pads to at least five digits, for example 42 becomes "S00042", so string order follows number
// order up to 99,999.
QString staffNumber(int i) {
    return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Pads to three digits, for example 7 becomes "D007", the code the department filters below use.
QString departmentCode(int i) {
    return QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
}

// A column of a row read, or null where no row was found (at a small size a staff member may
// have no next change): the bare side then runs the same statements with nothing to match.
template <class Row> QVariant valueOf(const Row& row, int column) {
    // A row read that is empty gives a null QVariant for every column, so the statements it feeds
    // still run and match nothing.
    return row ? row->value(column) : QVariant();
}

// All lookup rows, staff and documents go into one transaction committed at the end. The lookup
// rows come first, so the codes the staff and documents carry ('01', the department codes) already
// exist.
void generate(int staffCount, int documentCount) {
    db::Transaction tx;
    // Root department '01' has no parent, and all 40 departments hang under it, which gives the
    // two-level tree that the one-department list filters.
    db::execute("INSERT INTO HR_sec (secCode, secName, parentSecCode) VALUES ('01', '公司', NULL)");
    for (int d = 0; d < kDepartments; ++d)
        db::execute("INSERT INTO HR_sec (secCode, secName, parentSecCode) VALUES (:c, :n, '01')",
                    {{"c", departmentCode(d)}, {"n", QStringLiteral("部门%1").arg(d)}});
    // Every staff member is created with type '01' and position '01', while staff-change documents
    // name '02' for both, so an audited change has after values that differ from the staff row.
    db::execute("INSERT INTO HR_PersonnelType (pnlTypeCode, pnlTypeName) VALUES ('01', '正式'), "
                "('02', '临时')");
    db::execute("INSERT INTO HR_zw (zwCode, zwName) VALUES ('01', '店长'), ('02', '教练')");
    // Each document table fills its type column with '01', and each of these one-row lookup tables
    // supplies that code.
    db::execute("INSERT INTO HR_ChangType (chCode, chName) VALUES ('01', '调岗')");
    db::execute("INSERT INTO HR_leaveType (lvTypeCode, lvTypeName) VALUES ('01', '事假')");
    db::execute("INSERT INTO HR_repuType (rpCode, rpName, rpType, rpMoney) VALUES ('01', '奖', "
                "'1', 100)");
    db::execute("INSERT INTO HR_dimissType (diCode, diName) VALUES ('01', '辞职')");
    // Every tenth staff member (i % 10 == 0) gets a dimission date of 2025-06-01, and the rest get
    // null. Birthdays fall a week apart from 1980-01-01. The mobile is "138" plus eight digits, so
    // i = 5 gives "13800000005".
    for (int i = 0; i < staffCount; ++i) {
        db::Sql(QStringLiteral(
                    "INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, zwCode, Sex, "
                    "Mobile, Birthday, didate, isBlacklist, CreateDateTime) VALUES (:p, :n, :s, "
                    "'01', '01', '1', :m, :b, :d, 'n', :t)"))
            .bind({{"p", staffNumber(i)},
                   {"n", QStringLiteral("员工%1").arg(i)},
                   {"s", departmentCode(i % kDepartments)},
                   {"m", QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))},
                   {"b", db::toDbDate(QDate(1980, 1, 1).addDays(i * 7))},
                   {"d", i % 10 == 0 ? db::toDbDate(QDate(2025, 6, 1)) : QVariant()},
                   {"t", db::toDbDateTime(QDateTime(kFirstDay, QTime(9, 0)))}})
            .execute();
    }
    // A quarter of the documents in each table, each staff member on different days.
    const char* tables[][3] = {{"HR_perch", "chDate", "chCode"},
                               {"HR_perrepu", "rpDate", "rpCode"},
                               {"HR_perdi", "diDate", "diCode"},
                               {"HR_perleave", "lvDate", "lvTypeCode"}};
    // Documents go round-robin over the four tables: n % 4 picks the table and k = n / 4 is the
    // row's index within it. The default 100,000 documents therefore give 25,000 rows per table.
    for (int n = 0; n < documentCount; ++n) {
        const auto& t = tables[n % 4];
        const int k = n / 4;
        // Unique per staff member and day, spread over about three years.
        const QDate day = kFirstDay.addDays((k / staffCount) * 83 + k % 83);
        QString sql = QStringLiteral("INSERT INTO %1 (%2, pnl, %3, CreateDateTime")
                          .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]));
        QString values = QStringLiteral(") VALUES (:d, :p, '01', :t");
        // Staff changes (n % 4 == 0) move to D001, type '02' and position '02'. Leaves (n % 4 ==
        // 3) get status '1' and run from the document day to two days later.
        if (n % 4 == 0) {
            sql += QStringLiteral(", secCode2, pnlTypeCode2, zwCode2");
            values += QStringLiteral(", 'D001', '02', '02'");
        } else if (n % 4 == 3) {
            sql += QStringLiteral(", lvStatus, lvBegDate, lvEndDate");
            values += QStringLiteral(", '1', :d, :e");
        }
        db::Sql(sql + values + QStringLiteral(")"))
            .bind({{"d", db::toDbDate(day)},
                   {"e", db::toDbDate(day.addDays(2))},
                   {"p", staffNumber(k % staffCount)},
                   {"t", db::toDbDateTime(QDateTime(day, QTime(10, 0)))}})
            .execute();
    }
    tx.commit();
}

// Opens a new DataSet on each run with every bind set as a parameter and returns the mean
// milliseconds. *rows holds the row count of the last run.
double listMs(const QString& sql, const QVariantMap& binds, int runs, int* rows) {
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < runs; ++r) {
        framework::DataSet ds;
        ds.setSql(sql);
        for (auto it = binds.begin(); it != binds.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        *rows = ds.rowCount();
    }
    return double(timer.elapsed()) / runs;
}

// The same query read row by row without a dataset: what the driver alone costs.
double bareReadMs(const QString& sql, const QVariantMap& binds, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < runs; ++r) {
        db::Sql q(sql);
        q.bind(binds).exec();
        // The column count is read once from the record, and then every value of every row is
        // asked for, so no column goes unread.
        const int columns = q.query().record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                q.value(c);
        }
    }
    return double(timer.elapsed()) / runs;
}

// The filter contributes only its SQL text here, and callers pass filter.binds() alongside. Rows
// are ordered by the kind's date column, then by staff number.
QString documentList(const PersonnelDocumentKind& kind, const SqlFilter& filter) {
    return kind.listSql + filter.sql() +
           QStringLiteral(" ORDER BY a.%1, a.pnl").arg(kind.dateColumn);
}

} // namespace

// Arguments are staff (default 2000), documents (default 100000) and saves (default 200). The
// saves count also bounds the number of audits.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int staffCount = bench::intArgument(argc, argv, 1, 2000);
    const int documentCount = bench::intArgument(argc, argv, 2, 100000);
    const int saves = bench::intArgument(argc, argv, 3, 200);
    const bench::BenchDatabase database;
    // Nothing is generated or timed when the benchmark database could not be opened.
    if (!database.isOpen())
        return 1;
    QElapsedTimer timer;
    timer.start();
    generate(staffCount, documentCount);
    std::printf("generated %d staff, %d documents in %.1f s\n", staffCount, documentCount,
                timer.elapsed() / 1000.0);

    int rows = 0;
    // An empty filter gives the list as it opens with its default filters.
    const StaffListQuery all = staffListQuery({});
    double ms = listMs(all.sql, all.binds, 10, &rows);
    std::printf("staff list, default filters: %.2f ms (%d rows; read without a dataset %.2f ms)\n",
                ms, rows, bareReadMs(all.sql, all.binds, 10));
    StaffListFilter one;
    one.department = QStringLiteral("D007");
    const StaffListQuery byDepartment = staffListQuery(one);
    ms = listMs(byDepartment.sql, byDepartment.binds, 10, &rows);
    std::printf("staff list, one department: %.2f ms (%d rows)\n", ms, rows);
    SqlFilter covering;
    // Day 400 lies inside the document range. A two-day leave covers it when it began on that day
    // or on one of the two days before.
    const QDate day = kFirstDay.addDays(400);
    covering.compare("a.lvBegDate", "<=", db::toDbDate(day))
        .compare("a.lvEndDate", ">=", db::toDbDate(day));
    ms = listMs(documentList(leaveKind(), covering), covering.binds(), 10, &rows);
    std::printf("leave list, covering one day: %.2f ms (%d rows)\n", ms, rows);
    SqlFilter department;
    // The "b." alias is the one that staffChangeKind's list SQL gives to the table carrying the
    // department.
    department.equals("b.secCode", "D007");
    ms = listMs(documentList(staffChangeKind(), department), department.binds(), 10, &rows);
    std::printf("staff change list, one department: %.2f ms (%d rows)\n", ms, rows);

    // saveStaffRecord with a photo and 20 hobbies, against its bare statements.
    db::execute("INSERT INTO Sys_AiHaoType (AiHaoTypeCode, AiHaoTypeName, isStop) VALUES ('01', "
                "'运动', 'n')");
    // A 60 KiB blob of 'x' bytes, written once per save on both sides.
    const QByteArray photo(60 * 1024, 'x');
    // Twenty hobbies, all of type '01', with codes "000" to "019".
    std::vector<std::pair<QString, QString>> hobbies;
    for (int h = 0; h < 20; ++h)
        hobbies.emplace_back(QStringLiteral("01"),
                             QStringLiteral("%1").arg(h, 3, 10, QLatin1Char('0')));
    timer.restart();
    // Saved staff are numbered "N0", "N1", ..., which differs from the generated "S" numbers and
    // from the bare side's "B" numbers, so no insert collides.
    for (int i = 0; i < saves; ++i) {
        StaffRecordInput in;
        in.record = {{"pnl", QStringLiteral("N%1").arg(i)},
                     {"pname", "新员工"},
                     {"secCode", "D001"},
                     {"pnlTypeCode", "01"},
                     {"Mobile", "13800000000"}};
        in.photo1 = PictureChange::set(photo);
        in.hobbies = hobbies;
        saveStaffRecord(in);
    }
    const double saveMs = double(timer.elapsed()) / saves;
    timer.restart();
    // The bare side works in one transaction per staff member: insert the staff row, insert the
    // photo row and then update it with the blob, clear the hobbies, and insert the 20 hobbies.
    for (int i = 0; i < saves; ++i) {
        const QString pnl = QStringLiteral("B%1").arg(i);
        db::Transaction tx;
        db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, Mobile) VALUES "
                    "(:p, '新员工', 'D001', '01', '13800000000')",
                    {{"p", pnl}});
        db::execute("INSERT INTO HR_Photo (pnl) VALUES (:p)", {{"p", pnl}});
        db::execute("UPDATE HR_Photo SET JianLi = '', Photo1 = :b WHERE pnl = :p",
                    {{"p", pnl}, {"b", photo}});
        db::execute("DELETE FROM HR_AiHao WHERE pnl = :p", {{"p", pnl}});
        for (const auto& [type, code] : hobbies)
            db::execute("INSERT INTO HR_AiHao (pnl, AiHaoTypeCode, AiHaoCode) VALUES (:p, :t, :c)",
                        {{"p", pnl}, {"t", type}, {"c", code}});
        tx.commit();
    }
    const double bareSaveMs = double(timer.elapsed()) / saves;
    std::printf("saveStaffRecord: %.3f ms each, bare statements %.3f ms each\n", saveMs,
                bareSaveMs);

    // pro_perch audits of staff changes, against their bare updates.
    const int audits = std::min(saves, staffCount);
    timer.restart();
    for (int i = 0; i < audits; ++i)
        runPersonnelProcedure(pro_perch, staffNumber(i), kFirstDay.addDays(i % 83), "admin", "1");
    const double auditMs = double(timer.elapsed()) / audits;
    timer.restart();
    for (int i = 0; i < audits; ++i) {
        db::Transaction tx;
        // The same statements on that staff member's next staff change: the stamp, the staff
        // row locked, the document's after values, their department, type and position looked
        // up, the audited changes before and after it, and the two updates.
        const QVariantMap key{{"d", db::toDbDate(kFirstDay.addDays(83 + (i + 2000) % 83))},
                              {"p", staffNumber(i)}};
        // Only a change with an empty or null shUser is stamped. The timestamp expression comes
        // from the current dialect, so the statement runs on SQLite and PostgreSQL alike.
        db::execute(QStringLiteral("UPDATE HR_perch SET shUser = 'admin', shdate = %1 WHERE "
                                   "chDate = :d AND pnl = :p AND COALESCE(shUser, '') = ''")
                        .arg(db::Database::dialect().currentTimestamp()),
                    key);
        // The dialect's row-lock suffix is appended to lock the staff row for the rest of the
        // transaction.
        const auto staff = db::firstRow(
            QStringLiteral("SELECT secCode, pnlTypeCode, zwCode FROM HR_Personnel WHERE pnl = :p") +
                db::Database::dialect().forUpdate(),
            {{"p", staffNumber(i)}});
        const auto after = db::firstRow("SELECT secCode2, pnlTypeCode2, zwCode2 FROM HR_perch "
                                        "WHERE chDate = :d AND pnl = :p",
                                        key);
        // When the change row is missing, valueOf gives null, so these lookups match nothing.
        db::exists("SELECT secCode FROM HR_sec WHERE secCode = :c", {{"c", valueOf(after, 0)}});
        db::exists("SELECT pnlTypeCode FROM HR_PersonnelType WHERE pnlTypeCode = :c",
                   {{"c", valueOf(after, 1)}});
        db::exists("SELECT zwCode FROM HR_zw WHERE zwCode = :c", {{"c", valueOf(after, 2)}});
        // These read the nearest audited change before the day and the nearest one after it. Only
        // the earlier one is used, as the before values.
        const auto previous = db::firstRow(
            "SELECT secCode2, pnlTypeCode2, zwCode2 FROM HR_perch WHERE pnl = :p AND chDate < :d "
            "AND COALESCE(shUser, '') <> '' ORDER BY chDate DESC LIMIT 1",
            key);
        db::firstRow("SELECT secCode1, pnlTypeCode1, zwCode1, chDate FROM HR_perch WHERE pnl = :p "
                     "AND chDate > :d AND COALESCE(shUser, '') <> '' ORDER BY chDate ASC LIMIT 1",
                     key);
        // The before values are the last audited change's after values, or the staff row's current
        // values when no audited change precedes the day.
        const auto& before = previous ? previous : staff;
        // Without the change (a small size), the audit writes nothing, as the procedure refuses.
        if (after) {
            // The before values go into the change's "1" columns, and then the change's after
            // values go onto the staff row.
            db::execute("UPDATE HR_perch SET secCode1 = :s, pnlTypeCode1 = :t, zwCode1 = :z "
                        "WHERE chDate = :d AND pnl = :p",
                        {{"d", key["d"]},
                         {"p", key["p"]},
                         {"s", valueOf(before, 0)},
                         {"t", valueOf(before, 1)},
                         {"z", valueOf(before, 2)}});
            db::execute("UPDATE HR_Personnel SET secCode = :s, pnlTypeCode = :t, zwCode = :z "
                        "WHERE pnl = :p",
                        {{"p", staffNumber(i)},
                         {"s", valueOf(after, 0)},
                         {"t", valueOf(after, 1)},
                         {"z", valueOf(after, 2)}});
        }
        tx.commit();
    }
    const double bareAuditMs = double(timer.elapsed()) / audits;
    std::printf("pro_perch audit: %.3f ms each, bare statements %.3f ms each\n", auditMs,
                bareAuditMs);
    return bench::exitCode();
}
