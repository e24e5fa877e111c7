#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Operation.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/procedures/BillNo.h"
#include "support/ChildProcesses.h"
#include "support/OwnServer.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace vadu;
using namespace vadu::db;

namespace {

// Child mode: a desk that records one ticket every 100 ms for `seconds`, each in one operation
// that draws a number and writes a row, and prints "ok <number>" or "error <message>".
int deskAtWork(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const int seconds = args.value(4).toInt();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        try {
            const QString number = runOperation([] {
                const QString no = Pro_Sys_GetBillNo(QStringLiteral("XF"), QDate::currentDate());
                execute(QStringLiteral("INSERT INTO Ticket (No) VALUES (:n)"), {{"n", no}});
                return no;
            });
            std::printf("ok %s\n", qPrintable(number));
        } catch (const DbError& e) {
            std::printf("error %s\n", qPrintable(e.message()));
        }
        std::fflush(stdout);
        QThread::msleep(100);
    }
    Database::close();
    return 0;
}

} // namespace

class TstServerRestart : public QObject {
    Q_OBJECT

private slots:
    // The server restarts under a running desk: while it is away the desk's operations fail
    // with the plain text (never an empty one, never reported as done), and afterwards the
    // desk carries on without being restarted itself. Every operation reported done is
    // stored.
    void deskCarriesOnAfterAServerRestart() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("a server restart concerns PostgreSQL");
        test::OwnServer server;
        QVERIFY(server.isOk());
        QVERIFY(server.createDatabase(QStringLiteral("club")));
        QString error;
        QVERIFY2(Database::open(server.settings(QStringLiteral("club")), &error),
                 qPrintable(error));
        app::registerAllSchemas();
        migrate();
        execute(QStringLiteral("CREATE TABLE Ticket (No VARCHAR(16) PRIMARY KEY)"));
        Database::close();

        auto desk =
            test::startChild({QStringLiteral("--desk"), server.server(), QStringLiteral("club"),
                              QStringLiteral("vadu"), QString(), QStringLiteral("12")});
        QTest::qWait(3000);
        QVERIFY(server.stop());
        QTest::qWait(1500); // the desk works on while the server is away
        QVERIFY(server.start());
        QVERIFY(desk->waitForFinished(60000));
        QCOMPARE(desk->exitCode(), 0);

        int ok = 0, failed = 0, okAfterFailure = 0;
        QStringList numbers;
        for (const QByteArray& line : desk->readAllStandardOutput().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(QLatin1String("ok "))) {
                ++ok;
                numbers << text.mid(3);
                if (failed > 0)
                    ++okAfterFailure;
            } else if (text.startsWith(QLatin1String("error "))) {
                ++failed;
                QCOMPARE(text.mid(6), DbError::kConnectionLostText);
            }
        }
        qInfo("done %d, failed while the server was away %d, done after it came back %d", ok,
              failed, okAfterFailure);
        QVERIFY(failed > 0);
        QVERIFY(okAfterFailure > 5);

        QVERIFY(Database::open(
            {server.server(), QStringLiteral("club"), QStringLiteral("vadu"), {}}, &error));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Ticket")).toInt(), ok);
        for (const QString& no : numbers)
            QVERIFY2(exists(QStringLiteral("SELECT 1 FROM Ticket WHERE No = :n"), {{"n", no}}),
                     qPrintable(no));
        Database::close();
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--desk"))
        return deskAtWork(args.mid(2));
    TstServerRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_restart.moc"
