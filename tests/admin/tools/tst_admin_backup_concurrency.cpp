/*
 * A test executable that doubles as its own child process. main checks the first argument:
 * "--recharge" or "--reset-members" runs a workstation mode against the database named by the
 * remaining arguments, and anything else runs the Qt test class. backupWhileRecharging takes up to
 * five backups while a child commits recharges. It then restores each backup and checks that every
 * member balance still equals its ledger total. twoResetsAtOnce starts two reset children together
 * and expects both to exit 0 and leave no members.
 */
#include "admin/backup/DatabaseBackup.h"
#include "admin/backup/ModuleReset.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "support/ChildProcesses.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <cstdio>

using namespace vadu;

namespace {

constexpr int kMembers = 20;
constexpr int kRecharges = 300;

// Child mode: a workstation recharging cards, each recharge one transaction that adds to the
// balance and writes its ledger row.
int recharge(const QStringList& args) {
    // Exit code 2 reports a failed open and 3 a database error, so the parent can tell setup
    // failures from transaction failures.
    if (!test::openChildDatabase(args))
        return 2;
    for (int i = 0; i < kRecharges; ++i) {
        // Cards cycle through the seeded members: i = 25 gives M5, and 300 recharges over 20 cards
        // add 15 × 10 = 150 to each balance.
        const QString card = QStringLiteral("M%1").arg(i % kMembers);
        // Each attempt builds a fresh Transaction. Attempts 0 to 51 can fail, and the 52nd failure
        // gives up. With 20 ms between tries, that is roughly a second of waiting for the other
        // workstation.
        for (int attempt = 0;; ++attempt) {
            try {
                db::Transaction tx;
                db::execute(QStringLiteral(
                                "UPDATE HY_Member SET CardYuE = CardYuE + 10 WHERE CardCode = :c"),
                            {{"c", card}});
                // The vouCode joins argument 4 with the loop index, so every recharge in one run
                // writes a distinct voucher code.
                db::execute(
                    QStringLiteral("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, "
                                   "MemberType, CardTypeCode, AddMoney) VALUES (:v, '2024-05-03', "
                                   "'CZ', :c, '1', '01', 10)"),
                    {{"v", QStringLiteral("%1-%2").arg(args.value(4)).arg(i)}, {"c", card}});
                // Both statements commit together, so a backup should never see a balance without
                // its ledger row.
                tx.commit();
                break;
            } catch (const db::DbError& e) {
                if (attempt > 50) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
                    return 3;
                }
                QThread::msleep(20);
            }
        }
    }
    db::Database::close();
    return 0;
}

// Child mode: a workstation resetting the member module.
int resetMembers(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    try {
        // A database error is reported on stderr as exit code 3. twoResetsAtOnce requires exit
        // code 0 from both children.
        admin::Pro_ClearTableData(QStringLiteral("HY"));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
    db::Database::close();
    return 0;
}

// One transaction seeds M0 to M19 at a balance of 0, which matches their empty ledgers.
void addMembers() {
    db::Transaction tx;
    for (int i = 0; i < kMembers; ++i)
        test::seedMember(
            {.CardCode = QStringLiteral("M%1").arg(i), .MemberName = "m", .CardYuE = 0});
    tx.commit();
}

// COALESCE makes a member with no ledger rows compare against 0. The query returns how many
// members break the balance rule, so 0 means consistent.
int unbalancedMembers() {
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member m WHERE CardYuE <> "
                                     "(SELECT COALESCE(SUM(AddMoney), 0) FROM HY_Cardio c WHERE "
                                     "c.CardCode = m.CardCode)"))
        .toInt();
}

} // namespace

class TstAdminBackupConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Backups taken while another workstation commits recharges restore to a consistent
    // state: every balance equals the sum of its ledger rows.
    void backupWhileRecharging() {
        test::TestDatabase fixture;
        addMembers();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(
            QCoreApplication::applicationFilePath(),
            test::childArguments(QStringLiteral("--recharge"), fixture, {QStringLiteral("R")}));
        QVERIFY(child.waitForStarted());
        QStringList files;
        // The loop stops early once the child has exited, so fewer than five backups may be taken.
        for (int i = 0; i < 5 && child.state() != QProcess::NotRunning; ++i) {
            const QString file =
                QDir(fixture.programFolder()).filePath(QStringLiteral("b%1.dat").arg(i));
            const admin::BackupOutcome outcome = admin::backupDatabase(file);
            QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
            files << file;
            QThread::msleep(30);
        }
        // The timeout is 120000 ms.
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(unbalancedMembers(), 0);
        for (const QString& file : files) {
            const admin::BackupOutcome restored = admin::restoreDatabase(file);
            QVERIFY2(restored.ok(), qPrintable(restored.message()));
            QCOMPARE(unbalancedMembers(), 0);
        }
    }

    // Two workstations resetting the same module at once both end without error.
    void twoResetsAtOnce() {
        test::TestDatabase fixture;
        addMembers();
        const QStringList args = test::childArguments(QStringLiteral("--reset-members"), fixture);
        const std::vector<test::ChildRun> runs = test::runChildren(args, 2);
        for (const test::ChildRun& run : runs) {
            QVERIFY(run.finished);
            QVERIFY2(run.exitCode == 0, run.errors.constData());
        }
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member")).toInt(), 0);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child modes receive the arguments after the mode flag, which is the shape
    // test::childArguments builds.
    if (args.value(1) == QLatin1String("--recharge"))
        return recharge(args.mid(2));
    if (args.value(1) == QLatin1String("--reset-members"))
        return resetMembers(args.mid(2));
    TstAdminBackupConcurrency test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_admin_backup_concurrency.moc"
