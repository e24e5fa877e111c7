#include "db/Database.h"
#include "db/DbError.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/procedures/BillNo.h"
#include "members/ledger/CardMovement.h"
#include "support/ChildProcesses.h"
#include "support/DbFailure.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>
#include <csignal>

using namespace vadu;
using namespace vadu::db;

namespace {

void addMember(const QString& card) {
    test::seedMember(
        {.CardCode = card, .MemberName = "会员", .CardYuE = 1000, .CardTime = 0, .CardJiFen = 0});
}

// One card posting as a desk makes it: the card locked, its ledger row and its balance.
void post(const QString& card) {
    std::optional<members::CardBalances> balances = members::lockCardBalances(card);
    if (!balances)
        throw DbError(QStringLiteral("会员卡号[%1]不存在!").arg(card));
    members::CardMovement m;
    m.row.BillType = QStringLiteral("XF");
    m.row.lvouCode = QStringLiteral("KD1");
    m.row.MemberType = QStringLiteral("1");
    m.row.CardTypeCode = QStringLiteral("01");
    m.row.money = LedgerChange{0, -1};
    m.row.Memo = QStringLiteral("结账支付金额");
    members::postCardMovement(*balances, m);
}

// Child modes ------------------------------------------------------------------------------

// Postings on one card, each in a plain transaction (no re-run), in the order of the
// former deadlock: "number-first" draws an XF number before posting, "card-first" posts
// only. Prints the number of failed transactions.
int postConcurrently(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const bool numberFirst = args.value(4) == QLatin1String("number-first");
    const int count = args.value(5).toInt();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        try {
            Transaction tx;
            if (numberFirst)
                Pro_Sys_GetBillNo(QStringLiteral("XF"), QDate::currentDate());
            post(QStringLiteral("C1"));
            tx.commit();
        } catch (const DbError& e) {
            ++failed;
            std::fprintf(stderr, "%s [%s] %s\n", qPrintable(e.message()), qPrintable(e.code()),
                         qPrintable(e.detail()));
        }
    }
    std::printf("%d\n", failed);
    Database::close();
    return 0;
}

// Operations that lock two rows in opposite orders (a true deadlock on PostgreSQL), through
// the runner. Prints failures and re-runs.
int lockInOppositeOrders(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const bool forward = args.value(4) == QLatin1String("forward");
    const int count = args.value(5).toInt();
    int failed = 0, runs = 0;
    for (int i = 0; i < count; ++i) {
        // A desk does not start its next operation the instant the last one ends; with a short
        // pause the side that won a deadlock relocks its first row while the other side
        // re-runs and they meet again and again (on a loaded machine, where the rows are held
        // longer, often enough to use up every re-run).
        QThread::msleep(100 + QRandomGenerator::global()->bounded(300));
        try {
            runOperation([&] {
                ++runs;
                const QString first = forward ? QStringLiteral("D1") : QStringLiteral("D2");
                const QString second = forward ? QStringLiteral("D2") : QStringLiteral("D1");
                execute(QStringLiteral("UPDATE Pair SET N = N + 1 WHERE Id = :i"), {{"i", first}});
                QThread::msleep(20);
                execute(QStringLiteral("UPDATE Pair SET N = N + 1 WHERE Id = :i"), {{"i", second}});
            });
        } catch (const DbError& e) {
            ++failed;
            std::fprintf(stderr, "%s [%s] %s\n", qPrintable(e.message()), qPrintable(e.code()),
                         qPrintable(e.detail()));
        }
    }
    std::printf("%d %d\n", failed, runs - count);
    Database::close();
    return 0;
}

// A desk that freezes in the middle of a posting on card C1: it says "ready" inside the
// transaction and then waits (the test stops it with SIGSTOP). An optional argument lowers
// the server's idle-in-transaction limit of its session (milliseconds).
int freezeInsidePosting(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    if (!args.value(4).isEmpty())
        execute(QStringLiteral("SET idle_in_transaction_session_timeout = %1")
                    .arg(args.value(4).toInt()));
    Transaction tx;
    post(QStringLiteral("C1"));
    std::printf("ready\n");
    std::fflush(stdout);
    QThread::sleep(120);
    return 0;
}

} // namespace

class TstOperation : public QObject {
    Q_OBJECT

private slots:
    // The runner re-runs the whole function on the errors that a new try can cure, at most
    // three times, and leaves nothing of a failed run behind.
    void rerunsOnlyWhatANewTryCanCure_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("failures"); // runs that fail before one succeeds
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("deadlock once") << "40P01" << 1 << 2 << true;
        QTest::newRow("serialization three times") << "40001" << 3 << 4 << true;
        QTest::newRow("busy three times") << "5" << 3 << 4 << true;
        QTest::newRow("deadlock four times") << "40P01" << 4 << 4 << false;
        QTest::newRow("key violation") << "23505" << 1 << 1 << false;
        QTest::newRow("lock wait limit") << "55P03" << 1 << 1 << false;
        QTest::newRow("connection lost") << "08006" << 1 << 1 << false;
        QTest::newRow("no failure") << "" << 0 << 1 << true;
    }
    void rerunsOnlyWhatANewTryCanCure() {
        QFETCH(QString, code);
        QFETCH(int, failures);
        QFETCH(int, runs);
        QFETCH(bool, succeeds);
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE Op (Run INTEGER)"));
        int ran = 0;
        const auto error = test::dbFailure([&] {
            const int answer = runOperation([&] {
                ++ran;
                execute(QStringLiteral("INSERT INTO Op (Run) VALUES (:r)"), {{"r", ran}});
                if (ran <= failures)
                    throw DbError(QStringLiteral("failed"), code);
                return 42;
            });
            QCOMPARE(answer, 42);
        });
        QCOMPARE(ran, runs);
        QCOMPARE(!error, succeeds);
        if (error)
            QCOMPARE(error->code(), code);
        // Only the run that succeeded left its row.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Op")).toInt(), succeeds ? 1 : 0);
        QVERIFY(!Database::inTransaction());
    }

    // Inside an open transaction the function joins it; re-running is the outer operation's
    // business, so a failure goes straight out.
    void joinsAnOpenTransaction() {
        test::TestDatabase fixture;
        int ran = 0;
        Transaction outer;
        const auto error = test::dbFailure([&] {
            runOperation([&] {
                ++ran;
                throw DbError(QStringLiteral("deadlock"), QStringLiteral("40P01"));
            });
        });
        QVERIFY(error && error->isDeadlock());
        QCOMPARE(ran, 1);
        QVERIFY(Database::inTransaction());
    }

    // A caller that draws a number of the same code before the card posting deadlocked
    // against a plain posting on PostgreSQL (the number's counter row and the member row
    // locked in opposite orders). Numbers no longer lock inside the transaction.
    void numberBeforePostingNoLongerDeadlocks() {
        test::TestDatabase fixture;
        addMember(QStringLiteral("C1"));
        const int each = 30;
        QByteArray failed;
        Database::close();
        auto numberFirst = test::startChild(test::childArguments(
            "--post", fixture, {QStringLiteral("number-first"), QString::number(each)}));
        auto cardFirst = test::startChild(test::childArguments(
            "--post", fixture, {QStringLiteral("card-first"), QString::number(each)}));
        for (QProcess* child : {numberFirst.get(), cardFirst.get()}) {
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitCode(), 0);
            QVERIFY2(child->readAllStandardOutput().trimmed() == "0",
                     child->readAllStandardError().constData());
        }
        QString error;
        QVERIFY(Database::open(
            {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()},
            &error));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Cardio")).toInt(), 2 * each);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT vouCode) FROM HY_Cardio")).toInt(),
                 2 * each);
        QCOMPARE(scalar(QStringLiteral("SELECT CardYuE FROM HY_Member")).toDouble(),
                 1000.0 - 2 * each);
    }

    // Two desks locking the same two rows in opposite orders: the database ends one side
    // with a deadlock, the runner runs it again, and every operation completes.
    void deadlockedOperationsAreRerun() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("SQLite's writers never wait for each other inside a transaction");
        execute(QStringLiteral("CREATE TABLE Pair (Id VARCHAR(2) PRIMARY KEY, N INTEGER)"));
        execute(QStringLiteral("INSERT INTO Pair (Id, N) VALUES ('D1', 0), ('D2', 0)"));
        const int each = 20;
        Database::close();
        auto forward = test::startChild(test::childArguments(
            "--opposite", fixture, {QStringLiteral("forward"), QString::number(each)}));
        auto backward = test::startChild(test::childArguments(
            "--opposite", fixture, {QStringLiteral("backward"), QString::number(each)}));
        int reruns = 0;
        for (QProcess* child : {forward.get(), backward.get()}) {
            QVERIFY(child->waitForFinished(120000));
            const QList<QByteArray> out = child->readAllStandardOutput().trimmed().split(' ');
            QVERIFY2(out.value(0) == "0", child->readAllStandardError().constData());
            reruns += out.value(1).toInt();
        }
        qInfo("deadlocks cured by re-running: %d", reruns);
        QString error;
        QVERIFY(Database::open(
            {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()},
            &error));
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(N) FROM Pair")).toInt(), 4 * each);
    }

    // A desk frozen inside a posting (stopped by SIGSTOP) holds its transaction. On
    // PostgreSQL another desk's posting on a different card completes at once, and one on
    // the same card ends after the lock wait limit with the plain text; on SQLite, whose one
    // writer is the frozen desk, every posting ends after the wait with the plain text.
    // Nothing waits without end.
    void frozenDeskBlocksNobodyForLong() {
        test::TestDatabase fixture;
        addMember(QStringLiteral("C1"));
        addMember(QStringLiteral("C2"));
        auto frozen = test::startChild(test::childArguments("--freeze", fixture));
        QVERIFY(test::waitForLine(*frozen, "ready"));
        ::kill(pid_t(frozen->processId()), SIGSTOP);
        const bool postgres = fixture.engine() == Engine::PostgreSQL;
        const struct {
            const char* card;
            bool completes;
        } cases[] = {{"C2", postgres}, {"C1", false}};
        for (const auto& c : cases) {
            QElapsedTimer timer;
            timer.start();
            const auto error =
                test::dbFailure([&] { runOperation([&] { post(QString::fromLatin1(c.card)); }); });
            const qint64 ms = timer.elapsed();
            QVERIFY2(ms < 30000, qPrintable(QString::number(ms)));
            QCOMPARE(!error, c.completes);
            if (error)
                QCOMPARE(error->message(), DbError::kLockTimeoutText);
        }
        ::kill(pid_t(frozen->processId()), SIGKILL);
        frozen->waitForFinished(10000);
    }

    // The server ends the session of a desk that sits frozen inside its transaction, and with
    // it the locks: here with a limit of 1 second (30 in the program), well below the
    // 5-second lock wait, so the other desk's posting on the same card completes even on a
    // loaded machine.
    void serverEndsAFrozenDesksTransaction() {
        test::TestDatabase fixture;
        if (fixture.engine() == Engine::SQLite)
            QSKIP("SQLite cannot end another process's transaction");
        addMember(QStringLiteral("C1"));
        auto frozen = test::startChild(test::childArguments("--freeze", fixture, {"1000"}));
        QVERIFY(test::waitForLine(*frozen, "ready"));
        ::kill(pid_t(frozen->processId()), SIGSTOP);
        QElapsedTimer timer;
        timer.start();
        const auto error = test::dbFailure([] { runOperation([] { post("C1"); }); });
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Cardio")).toInt(), 1);
        ::kill(pid_t(frozen->processId()), SIGKILL);
        frozen->waitForFinished(10000);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--post"))
        return postConcurrently(args.mid(2));
    if (args.value(1) == QLatin1String("--opposite"))
        return lockInOppositeOrders(args.mid(2));
    if (args.value(1) == QLatin1String("--freeze"))
        return freezeInsidePosting(args.mid(2));
    TstOperation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_operation.moc"
