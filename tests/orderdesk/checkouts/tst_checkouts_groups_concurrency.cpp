#include "CheckoutsFixture.h"
#include "db/Database.h"
#include "frontdesk/billlock/BillLock.h"
#include "orderdesk/checkouts/MergeBills.h"
#include "orderdesk/checkouts/SplitBills.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

// Two workstations changing the same bills at once: each child process is one workstation.

namespace {

// Child: merge <own bill> <own group> <bill to merge> | split <own> <group> <bill> | lock <bill>
int runChild(const QStringList& args) {
    if (!openChildDatabase(args))
        return 2;
    const QString op = args.value(4);
    QString answer;
    if (op == QLatin1String("lock")) {
        if (const framework::Check refusal = frontdesk::lockBill(args.value(5)))
            answer = refusal->text;
    } else {
        const GroupOutcome out =
            op == QLatin1String("merge")
                ? MergeBills({args.value(5), args.value(6), {args.value(7)}})
                : SplitBills({args.value(5), args.value(6), {args.value(7)}, {}});
        answer = out.ok() ? QString() : out.message();
    }
    std::printf("%s", (answer.isEmpty() ? QStringLiteral("ok") : answer).toUtf8().constData());
    db::Database::close();
    return 0;
}

std::vector<ChildRun> runPair(const TestDatabase& fixture, const QStringList& a,
                              const QStringList& b) {
    return runEach({childArguments("--child", fixture, a), childArguments("--child", fixture, b)});
}

} // namespace

class TstCheckoutsGroupsConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Two checkouts merge the same bill into their own groups: it joins exactly one.
    void oneBillMergedTwice() {
        TestDatabase fixture;
        addGroupBill("1001", "11");
        addGroupBill("1002", "12");
        addGroupBill("1003", "13");
        setBill("1001", "isLock = 'y'");
        setBill("1002", "isLock = 'y'");
        const auto runs =
            runPair(fixture, {"merge", "1001", "", "1003"}, {"merge", "1002", "", "1003"});
        QCOMPARE(sortedAnswers(runs), QStringList({"ok", "账单已变更,请重新结账!"}));
        const QString group = db::scalar("SELECT MergevouCode FROM SY_OpenOrder WHERE vouCode = "
                                         "'1003'")
                                  .toString();
        QVERIFY(group.startsWith("BD"));
        QCOMPARE(
            db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE MergevouCode = :g", {{"g", group}})
                .toInt(),
            2);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE isMainVouCode = 'y'").toInt(),
                 1);
    }

    // A split against another workstation locking a bill of the group: either the split is
    // refused, or it finished before the lock was taken.
    void splitAgainstLock() {
        TestDatabase fixture;
        addGroupBill("1001", "30", "G", true, "31;32");
        addGroupBill("1002", "31", "G");
        addGroupBill("1003", "32", "G");
        setBill("1001", "isLock = 'y'");
        const auto runs = runPair(fixture, {"split", "1001", "G", "1002"}, {"lock", "1003"});
        QVERIFY2(runs[0].finished && runs[1].finished, runs[0].errors + runs[1].errors);
        const QString split = QString::fromUtf8(runs[0].output);
        QCOMPARE(QString::fromUtf8(runs[1].output), QStringLiteral("ok"));
        if (split == QLatin1String("ok")) {
            QCOMPARE(groupState(), QStringLiteral("1001:G:y:32:n 1002::n::y 1003:G:n::y"));
        } else {
            QCOMPARE(split, QStringLiteral("此单有其他用户在操作,暂被锁住!"));
            QCOMPARE(groupState(), QStringLiteral("1001:G:y:31;32:y 1002:G:n::n 1003:G:n::y"));
        }
    }

    // A merge or split of a group while another workstation is merging into, or splitting
    // off, the same group and holds its main bill: the second one waits for the main bill's
    // row before it reads the wristband list, so the list ends with both changes.
    void groupChangedTwiceAtOnce_data() {
        QTest::addColumn<QStringList>("held"); // what the other workstation wrote and holds
        QTest::addColumn<QStringList>("child");
        QTest::addColumn<QString>("subList"); // the main bill's list afterwards
        const QStringList merging{
            "UPDATE SY_OpenOrder SET MergevouCode = 'G' WHERE vouCode = '1005'",
            "UPDATE SY_OpenOrder SET SubShouPaiCode = '12;13;15' WHERE vouCode = '1001'"};
        const QStringList splitting{
            "UPDATE SY_OpenOrder SET MergevouCode = '' WHERE vouCode = '1002'",
            "UPDATE SY_OpenOrder SET SubShouPaiCode = '13' WHERE vouCode = '1001'"};
        QTest::newRow("merge during a merge")
            << merging << QStringList{"merge", "1001", "G", "1004"} << "12;13;15;14";
        QTest::newRow("merge during a split")
            << splitting << QStringList{"merge", "1001", "G", "1004"} << "13;14";
        QTest::newRow("split during a merge")
            << merging << QStringList{"split", "1001", "G", "1002"} << "13;15";
    }
    void groupChangedTwiceAtOnce() {
        if (!TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        QFETCH(QStringList, held);
        QFETCH(QStringList, child);
        QFETCH(QString, subList);
        TestDatabase fixture;
        addGroupBill("1001", "11", "G", true, "12;13");
        addGroupBill("1002", "12", "G");
        addGroupBill("1003", "13", "G");
        addGroupBill("1004", "14");
        addGroupBill("1005", "15");
        HeldRows other(fixture);
        QVERIFY(other.isOk());
        for (const QString& sql : held)
            QVERIFY(other.run(sql));
        auto running = startChild(childArguments("--child", fixture, child));
        QVERIFY(other.waitForWaiter());
        QVERIFY(other.commit());
        QVERIFY(running->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(running->readAllStandardOutput()), QStringLiteral("ok"));
        QCOMPARE(
            db::scalar("SELECT SubShouPaiCode FROM SY_OpenOrder WHERE vouCode = '1001'").toString(),
            subList);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return runChild(args.mid(2));
    TstCheckoutsGroupsConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_checkouts_groups_concurrency.moc"
