#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Operation.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/procedures/BillNo.h"
#include "support/ChildProcesses.h"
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

// A PostgreSQL server of this test's own on a free port, so that it can be restarted under a
// running workstation without disturbing the other tests' server.
class OwnServer {
public:
    OwnServer() {
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (versions.isEmpty())
            return;
        bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versions.last());
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther |
                                               QFile::ReadGroup | QFile::ExeGroup);
        if (::getuid() == 0)
            run({QStringLiteral("chown"), QStringLiteral("postgres"), dir_.path()}, false);
        ok_ = runAsOwner({bin_ + "initdb", "-D", data(), "-U", "vadu", "--auth=trust", "-E", "UTF8",
                          "--locale=C.UTF-8"}) &&
              start();
    }
    ~OwnServer() {
        if (ok_)
            runAsOwner({bin_ + "pg_ctl", "-D", data(), "-m", "immediate", "-w", "stop"});
    }
    bool isOk() const { return ok_; }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    bool start() {
        return runAsOwner({bin_ + "pg_ctl", "-D", data(), "-l", dir_.filePath("server.log"), "-w",
                           "-o",
                           QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                               .arg(port_)
                               .arg(dir_.path()),
                           "start"});
    }
    bool stop() { return runAsOwner({bin_ + "pg_ctl", "-D", data(), "-m", "fast", "-w", "stop"}); }

private:
    QString data() const { return dir_.filePath(QStringLiteral("data")); }
    bool runAsOwner(QStringList command) {
        if (::getuid() == 0)
            command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"),
                                  QStringLiteral("postgres"), QStringLiteral("--")} +
                      command;
        return run(command, true);
    }
    static bool run(const QStringList& command, bool report) {
        QProcess p;
        p.start(command.first(), command.mid(1));
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                        p.exitCode() == 0;
        if (!ok && report)
            qWarning("%s: %s", qPrintable(command.join(' ')), p.readAllStandardError().constData());
        return ok;
    }

    QTemporaryDir dir_{QStringLiteral("/tmp/vadu-restart-XXXXXX")};
    QString bin_;
    quint16 port_ = 0;
    bool ok_ = false;
};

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
        OwnServer server;
        QVERIFY(server.isOk());
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "admin");
            admin.setHostName(QStringLiteral("127.0.0.1"));
            admin.setPort(server.server().section(':', 1).toInt());
            admin.setUserName(QStringLiteral("vadu"));
            admin.setDatabaseName(QStringLiteral("postgres"));
            QVERIFY(admin.open());
            QVERIFY(QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE club")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        QString error;
        QVERIFY2(Database::open(
                     {server.server(), QStringLiteral("club"), QStringLiteral("vadu"), {}}, &error),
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
