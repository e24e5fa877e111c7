/*
 * Runs two copies of this test binary as separate workstations against one test database at the
 * same time, and checks that staff operations stay consistent when they race. main turns a process
 * into a child when its first argument is --step. runStep then opens the database named in its
 * arguments, performs one step and prints its answer text. runTwo closes the parent's connection,
 * starts both children, collects their outputs and reopens the connection; answers sorts the
 * outputs, so the expected list does not depend on which child finished first. Tests that need a
 * fixed interleaving instead hold an uncommitted update through HeldRows, start one child, and
 * commit only once that child is waiting.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/TableWriter.h"
#include "staff/StaffFixture.h"
#include "staff/departments/DepartmentRules.h"
#include "staff/documents/PersonnelDocumentKind.h"
#include "staff/documents/PersonnelProcedures.h"
#include "staff/personnel/Blacklist.h"
#include "staff/personnel/StaffRecord.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::staff;

namespace {

// The document date of every step. The HR_perch and HR_perdi rows the tests insert use the same
// day, 2026-03-02.
const QDate kDay(2026, 3, 2);

// Adds the leave document of kDay for 0001 as the page posts it: the checks, then the row.
QString addLeave() {
    PersonnelDocumentInput in;
    in.date = kDay;
    in.pnl = QStringLiteral("0001");
    in.type = QStringLiteral("01");
    in.values = {{"lvStatus", "1"}, {"lvBegDate", "2026-03-02"}, {"lvEndDate", "2026-03-02"}};
    try {
        // The check and the insert share this transaction, and a refusal returns before commit is
        // reached.
        db::Transaction tx;
        if (const framework::Check refused = checkPersonnelDocument(leaveKind(), in))
            return refused->text;
        // lvDate and pnl are the pair the duplicate refusal quotes, as in [2026-03-02->0001] in
        // oneDocumentPerDateAndStaff.
        framework::TableWriter writer(QStringLiteral("HR_perleave"),
                                      {QStringLiteral("lvDate"), QStringLiteral("pnl")});
        writer.insertRow({"lvDate", "pnl", "lvTypeCode", "lvStatus"},
                         {db::toDbDate(kDay), in.pnl, in.type, QStringLiteral("1")});
        tx.commit();
        return QStringLiteral("ok");
    } catch (const db::DbError& e) {
        // When both children pass the check before either commits, the second insert fails in the
        // database instead. explainDocumentWriteFailure gives that case a refusal text, and the
        // test expects the same single duplicate answer whichever path the losing child took.
        if (const framework::Check duplicate = explainDocumentWriteFailure(leaveKind(), in))
            return duplicate->text;
        // Any other database error becomes the answer text, so it fails the comparison rather than
        // the process.
        return e.message();
    }
}

// An empty pnl makes saveStaffRecord draw the next number. The answer is the drawn number (HR0001
// or HR0002 in twoNewRecordsDrawTwoNumbers) or the refusal message.
QString newStaff() {
    StaffRecordInput in;
    in.record = {{"pnl", ""}, {"pname", "新员工"}, {"secCode", "0101"}, {"pnlTypeCode", "01"}};
    const StaffSaveResult result = saveStaffRecord(in);
    return result.ok() ? result.pnl : result.message();
}

// Child mode: one workstation's step, its answer on standard output.
int runStep(const QStringList& args) {
    // Exit code 2 marks a child that could not connect; answers reports it as failed, with its
    // standard error.
    if (!test::openChildDatabase(args))
        return 2;
    // main has already dropped the program path and --step; the step name is the fifth of the
    // remaining arguments.
    const QString step = args.value(4);
    // An unknown step leaves the answer empty and still exits with 0.
    QString answer;
    try {
        // The last argument of runPersonnelProcedure is "1" for an audit and "2" for an un-audit,
        // the same as in the tests' direct calls.
        if (step == QLatin1String("audit-change"))
            answer = runPersonnelProcedure(pro_perch, "0001", kDay, "u1", "1").text();
        else if (step == QLatin1String("unaudit-change"))
            answer = runPersonnelProcedure(pro_perch, "0001", kDay, "u1", "2").text();
        else if (step == QLatin1String("add-leave"))
            answer = addLeave();
        else if (step == QLatin1String("new-staff"))
            answer = newStaff();
        else if (step == QLatin1String("blacklist"))
            answer = blacklistStaff("0001");
        else if (step == QLatin1String("company-root"))
            answer = createCompanyRoot() ? QStringLiteral("refused") : QStringLiteral("ok");
        else if (step == QLatin1String("unaudit-dismissal"))
            answer = runPersonnelProcedure(pro_perdi, "0001", kDay, "u1", "2").text();
    } catch (const db::DbError& e) {
        // A database error is still printed as the answer with exit code 0, so a refused write
        // shows as text the test can compare.
        answer = e.message();
    }
    QTextStream(stdout) << answer;
    // The connection is closed only after the answer has been written.
    db::Database::close();
    return 0;
}

// Turns each child's run into one string and sorts the list, so the tests write their expected
// answers in sorted order whichever child finished first.
QStringList answers(const std::vector<test::ChildRun>& runs) {
    QStringList list;
    for (const test::ChildRun& run : runs) {
        // A child that did not finish in time or exited non-zero yields "failed: " plus its
        // standard error, which never equals an expected answer.
        if (!run.finished || run.exitCode != 0)
            list << QStringLiteral("failed: ") + QString::fromUtf8(run.errors);
        else
            list << QString::fromUtf8(run.output);
    }
    list.sort();
    return list;
}

} // namespace

// Each slot makes its own TestDatabase. The children reach that database through the arguments
// childArguments builds from the fixture.
class TstStaffConcurrency : public QObject {
    Q_OBJECT

private:
    // Runs two workstations with one step each (`second` defaults to the same step).
    QStringList runTwo(test::TestDatabase& fixture, const QString& first, QString second = {}) {
        // The settings are taken before the parent's connection is closed, so the parent can
        // reopen the same database once the children end.
        const db::ConnectionSettings settings{fixture.server(), fixture.databaseName(),
                                              fixture.user(), fixture.password()};
        // The parent keeps no connection open while the children run. The checks after runTwo rely
        // on the reopen further down.
        db::Database::close();
        std::vector<test::ChildRun> runs;
        if (second.isEmpty()) {
            // With one step named, runChildren starts two children that both run it.
            runs = test::runChildren(test::childArguments("--step", fixture, {first}), 2);
        } else {
            // Two different steps at the same time.
            std::vector<std::unique_ptr<QProcess>> children;
            // Both children are started before either is waited for, so their steps overlap.
            for (const QString& step : {first, second}) {
                children.push_back(std::make_unique<QProcess>());
                children.back()->start(QCoreApplication::applicationFilePath(),
                                       test::childArguments("--step", fixture, {step}));
            }
            for (auto& child : children) {
                test::ChildRun run;
                // Waits up to 120 s for each child; a child still running by then is recorded as
                // not finished.
                run.finished = child->waitForFinished(120000);
                run.exitStatus = child->exitStatus();
                run.exitCode = child->exitCode();
                run.output = child->readAllStandardOutput();
                run.errors = child->readAllStandardError();
                runs.push_back(run);
            }
        }
        db::Database::open(settings);
        return answers(runs);
    }

private slots:
    // Two workstations audit the same change: one succeeds and the other is told it is already
    // audited. The record takes the change's new department, and the change keeps 0101, the
    // department it replaced, in secCode1.
    void oneAuditOfAStaffChange() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode2, pnlTypeCode2, zwCode2) "
                    "VALUES ('2026-03-02', '0001', '01', '0102', '02', '02')");
        QCOMPARE(runTwo(fixture, "audit-change"), QStringList({"审核成功!", "已审核!"}));
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0102"));
        QCOMPARE(db::scalar("SELECT secCode1 FROM HR_perch").toString(), QStringLiteral("0101"));
    }

    // A change audited while another workstation changes the employee (another change's
    // audit, not yet committed): the audit waits for the employee's row and keeps, for an
    // un-audit, the values it really replaces, not those read before the other commit.
    void changeAuditedWhileTheEmployeeChanges() {
        test::TestDatabase fixture;
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode2, pnlTypeCode2, zwCode2) "
                    "VALUES ('2026-03-02', '0001', '01', '0102', '02', '02')");
        // other holds an uncommitted update of the employee row to 0103. waitForWaiter returns
        // once the auditing child is blocked on that row, and the commit then lets the audit read
        // 0103 as the value it replaces.
        test::HeldRows other(fixture);
        QVERIFY(other.isOk());
        QVERIFY(other.run("UPDATE HR_Personnel SET secCode = '0103' WHERE pnl = '0001'"));
        auto auditing = test::startChild(test::childArguments("--step", fixture, {"audit-change"}));
        QVERIFY(other.waitForWaiter());
        QVERIFY(other.commit());
        QVERIFY(auditing->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(auditing->readAllStandardOutput()), QStringLiteral("审核成功!"));
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0102"));
        QCOMPARE(db::scalar("SELECT secCode1 FROM HR_perch").toString(), QStringLiteral("0103"));
    }

    // A change un-audited while a later change to the same values is being audited: the
    // un-audit waits for the employee's row and then sees the later change, so it is refused
    // and the record keeps what the later change set.
    void changeUnauditedWhileALaterOneIsAudited() {
        test::TestDatabase fixture;
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode2, pnlTypeCode2, zwCode2) "
                    "VALUES ('2026-03-02', '0001', '01', '0102', '02', '02'), "
                    "('2026-03-05', '0001', '01', '0102', '02', '02')");
        // The first change is audited here, before any workstation runs, so the un-audit below has
        // something to undo.
        QCOMPARE(runPersonnelProcedure(pro_perch, "0001", kDay, "u1", "1").text(),
                 QStringLiteral("审核成功!"));
        test::HeldRows later(fixture);
        QVERIFY(later.isOk());
        // These two updates mark the later change as audited by u2 and set the employee's
        // department; both stay uncommitted while the un-audit starts.
        QVERIFY(later.run("UPDATE HR_perch SET shUser = 'u2' WHERE chDate = '2026-03-05' AND "
                          "pnl = '0001'"));
        QVERIFY(later.run("UPDATE HR_Personnel SET secCode = '0102' WHERE pnl = '0001'"));
        auto undoing =
            test::startChild(test::childArguments("--step", fixture, {"unaudit-change"}));
        QVERIFY(later.waitForWaiter());
        QVERIFY(later.commit());
        QVERIFY(undoing->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(undoing->readAllStandardOutput()),
                 QStringLiteral("该员工已有后续异动,不能反审核!"));
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0102"));
        QCOMPARE(
            db::scalar("SELECT shUser FROM HR_perch WHERE chDate = :d", {{"d", db::toDbDate(kDay)}})
                .toString(),
            QStringLiteral("u1"));
    }

    // Both children add a leave for the same date and staff member. One is stored, the other gets
    // the duplicate refusal, and the table holds one row.
    void oneDocumentPerDateAndStaff() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        QCOMPARE(runTwo(fixture, "add-leave"),
                 QStringList({"[2026-03-02->0001]不能建立重复数据,请查证!", "ok"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_perleave").toInt(), 1);
    }

    // Two new records saved at once each draw their own number.
    void twoNewRecordsDrawTwoNumbers() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        QCOMPARE(runTwo(fixture, "new-staff"), QStringList({"HR0001", "HR0002"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_Personnel").toInt(), 2);
    }

    // On an empty department table both children report ok, yet only one company row exists. The
    // child that finds the row already there gets no refusal from createCompanyRoot either.
    void twoWorkstationsOpenTheDepartmentsOnAnEmptyTable() {
        test::TestDatabase fixture;
        QCOMPARE(runTwo(fixture, "company-root"), QStringList({"ok", "ok"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_sec").toInt(), 1);
    }

    void blacklistWhileTheDismissalIsUndone() {
        test::TestDatabase fixture;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        db::execute("INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-03-02', '0001', "
                    "'01')");
        // The dismissal is audited first, so both the blacklist and the un-audit are possible
        // until one of them commits.
        QCOMPARE(runPersonnelProcedure(pro_perdi, "0001", kDay, "u1", "1").text(),
                 QStringLiteral("审核成功!"));
        const QStringList got = runTwo(fixture, "blacklist", "unaudit-dismissal");
        // Whichever comes first, a blacklisted staff member always keeps a dismissal date.
        const bool blacklisted = test::staffValue("0001", "isBlacklist") == QLatin1String("y");
        const bool dismissed = !db::scalar("SELECT didate FROM HR_Personnel").isNull();
        QVERIFY2(!blacklisted || dismissed, qPrintable(got.join('|')));
        // If the staff member is blacklisted, the blacklist came first and the un-audit was
        // refused. Otherwise the un-audit came first and the blacklist found no dismissal.
        if (blacklisted)
            QVERIFY(got.contains(QStringLiteral("黑名单员工不能反审核离职!")));
        else
            QVERIFY(got.contains(QStringLiteral("需先办理离职手续才能拉黑!")));
    }
};

// A QCoreApplication is created in both modes, before the arguments are read.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--step"))
        return runStep(args.mid(2));
    TstStaffConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_staff_concurrency.moc"
