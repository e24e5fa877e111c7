#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/ThreadConnection.h"
#include "db/Transaction.h"
#include "framework/screens/TPub_ShowProgressfrm.h"
#include "reports/ProcedureAside.h"
#include "reports/ProcedureWorker.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::reports;

namespace {

// A report of one row, the member count, after `sleepMs` of work; notes the thread the
// procedure ran on and the connection its statements ran on.
ReportTable countMembersAfter(int sleepMs, QThread** ranOn, QString* connection) {
    QThread::msleep(static_cast<unsigned long>(sleepMs));
    *ranOn = QThread::currentThread();
    *connection = db::ThreadConnection::current();
    db::Sql q(QStringLiteral("SELECT COUNT(*) FROM HY_Member"));
    q.exec();
    ReportTable table;
    table.columns = QStringList{QStringLiteral("Members")};
    q.next();
    table.rows.push_back(QVariantList{q.value(0)});
    return table;
}

bool progressShownOver(QWidget* owner) {
    const auto* progress = owner->findChild<TPub_ShowProgressfrm*>();
    return progress && progress->isVisible();
}

} // namespace

class TstProcedureAside : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> database_;
    std::unique_ptr<QWidget> owner_;

private slots:
    void init() {
        database_ = std::make_unique<test::TestDatabase>();
        test::seedMembers(
            {{.CardCode = "A1", .MemberName = "甲"}, {.CardCode = "A2", .MemberName = "乙"}});
        owner_ = std::make_unique<QWidget>();
        owner_->resize(400, 300);
        owner_->show();
    }
    void cleanup() {
        owner_.reset();
        database_.reset();
    }

    // A run over half a second reads on a worker thread while the page's thread goes on
    // (its timers fire), with the progress window up from half a second until the end; a
    // quick run never shows it. Both give the rows the procedure reads.
    void runsBesideThePage_data() {
        QTest::addColumn<int>("workMs");
        QTest::addColumn<bool>("progressShown");
        QTest::newRow("over half a second") << 900 << true;
        QTest::newRow("quick") << 0 << false;
    }
    void runsBesideThePage() {
        QFETCH(int, workMs);
        QFETCH(bool, progressShown);
        int ticks = 0;
        bool shownEarly = false, shownLate = false;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(20);
        QTimer early, late;
        early.setSingleShot(true);
        late.setSingleShot(true);
        connect(&early, &QTimer::timeout, this,
                [&] { shownEarly = progressShownOver(owner_.get()); });
        connect(&late, &QTimer::timeout, this,
                [&] { shownLate = progressShownOver(owner_.get()); });
        early.start(250);
        late.start(750);
        QThread* ranOn = nullptr;
        QString connection;
        const ReportTable table = runProcedureAside(
            owner_.get(), [&] { return countMembersAfter(workMs, &ranOn, &connection); });
        QCOMPARE(table.rows.size(), size_t(1));
        QCOMPARE(table.rows[0][0].toInt(), 2);
        QVERIFY(ranOn && ranOn != qApp->thread());
        QVERIFY(connection != QLatin1String(db::Database::kConnectionName));
        QVERIFY(!shownEarly);
        QCOMPARE(shownLate, progressShown);
        if (progressShown)
            QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        QVERIFY(!progressShownOver(owner_.get()));
    }

    // The worker keeps its thread and connection from one run to the next: a temporary table
    // made by one run is there for the next, which still reads what the shared connection
    // wrote meanwhile. A failed run lets the connection go; stopping the worker closes it.
    void keepsItsConnectionBetweenRuns() {
        QThread* firstThread = nullptr;
        QString firstConnection;
        runProcedureAside(owner_.get(), [&] {
            db::execute(QStringLiteral("CREATE TEMP TABLE kept_mark (x INTEGER)"));
            return countMembersAfter(0, &firstThread, &firstConnection);
        });
        QCOMPARE(firstConnection, ProcedureWorker::connectionName());
        test::seedMember({.CardCode = "A3", .MemberName = "丙"});
        QThread* ranOn = nullptr;
        QString connection;
        const ReportTable again = runProcedureAside(owner_.get(), [&] {
            db::scalar(QStringLiteral("SELECT COUNT(*) FROM kept_mark"));
            return countMembersAfter(0, &ranOn, &connection);
        });
        QCOMPARE(again.rows[0][0].toInt(), 3);
        QCOMPARE(ranOn, firstThread);
        QCOMPARE(connection, firstConnection);

        QVERIFY_THROWS_EXCEPTION(db::DbError, runProcedureAside(owner_.get(), [] {
                                     db::execute(
                                         QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
                                     return ReportTable{};
                                 }));
        QVERIFY_THROWS_EXCEPTION(db::DbError, runProcedureAside(owner_.get(), [] {
                                     db::scalar(QStringLiteral("SELECT COUNT(*) FROM kept_mark"));
                                     return ReportTable{};
                                 }));
        const ReportTable afterFailure = runProcedureAside(
            owner_.get(), [&] { return countMembersAfter(0, &ranOn, &connection); });
        QCOMPARE(afterFailure.rows[0][0].toInt(), 3);

        ProcedureWorker::instance().stop();
        QVERIFY(!QSqlDatabase::connectionNames().contains(ProcedureWorker::connectionName()));
    }

    // A kept PostgreSQL connection that the server ended meanwhile costs the clerk nothing:
    // the run goes once more on a new connection.
    void aLostKeptConnectionIsOpenedAgain() {
        if (db::Database::dialect().isSqlite())
            QSKIP("PostgreSQL: the server ends a session");
        QVariant pid;
        runProcedureAside(owner_.get(), [&] {
            pid = db::scalar(QStringLiteral("SELECT pg_backend_pid()"));
            return ReportTable{};
        });
        QVERIFY(
            db::scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{"p", pid}}).toBool());
        QThread::msleep(200);
        QVariant again;
        QThread* ranOn = nullptr;
        QString connection;
        const ReportTable table = runProcedureAside(owner_.get(), [&] {
            again = db::scalar(QStringLiteral("SELECT pg_backend_pid()"));
            return countMembersAfter(0, &ranOn, &connection);
        });
        QCOMPARE(table.rows[0][0].toInt(), 2);
        QVERIFY(again != pid);
    }

    // A statement the database refuses reaches the caller as its DbError.
    void failureReachesTheCaller() {
        try {
            runProcedureAside(owner_.get(), [] {
                db::Sql(QStringLiteral("SELECT NoSuchColumn FROM HY_Member")).exec();
                return ReportTable{};
            });
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(!progressShownOver(owner_.get()));
    }

    // Inside a transaction of the shared connection the procedure runs in place and reads
    // the transaction's own writes.
    void inATransactionRunsInPlace() {
        db::Transaction tx;
        test::seedMember({.CardCode = "A3", .MemberName = "丙"});
        QThread* ranOn = nullptr;
        QString connection;
        const ReportTable table = runProcedureAside(
            owner_.get(), [&] { return countMembersAfter(0, &ranOn, &connection); });
        QCOMPARE(table.rows[0][0].toInt(), 3);
        QCOMPARE(ranOn, qApp->thread());
        QCOMPARE(connection, QLatin1String(db::Database::kConnectionName));
    }
};

QTEST_MAIN(TstProcedureAside)
#include "tst_procedure_aside.moc"
