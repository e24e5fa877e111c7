/*
 * Runs a private PostgreSQL cluster for one test. The constructor takes the last version folder
 * listed under /usr/lib/postgresql, picks a free local port, runs initdb with trust authentication
 * in a temporary folder and starts the server. stop() and start() can then cycle the server, and
 * the destructor shuts it down immediately when construction succeeded. Server commands go through
 * runAsOwner, which runs them as the postgres user when the process is root, since PostgreSQL's
 * tools refuse to run as root.
 */
#include "support/OwnServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <unistd.h>

namespace vadu::test {

namespace {

bool run(const QStringList& command, bool report) {
    QProcess p;
    p.start(command.first(), command.mid(1));
    // A command succeeds only on a normal exit with code 0 within two minutes; `report` decides
    // whether its error output is logged.
    const bool ok =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && report)
        qWarning("%s: %s", qPrintable(command.join(' ')), p.readAllStandardError().constData());
    return ok;
}

} // namespace

OwnServer::OwnServer() {
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // With no installation found, ok_ stays false and the destructor does nothing.
    if (versions.isEmpty())
        return;
    bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versions.last());
    QTcpServer probe;
    // Listening on port 0 lets the system choose a free port; the probe is closed so the server
    // can bind that port.
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    // The folder is made traversable by others, and under root it is handed to postgres, so the
    // server's user can create the data folder and socket inside it.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                           QFile::ExeGroup);
    if (::getuid() == 0)
        run({QStringLiteral("chown"), QStringLiteral("postgres"), dir_.path()}, false);
    // No fsync of the new cluster: it lives as long as the test.
    ok_ = runAsOwner({bin_ + "initdb", "--no-sync", "-D", data(), "-U", "vadu", "--auth=trust",
                      "-E", "UTF8", "--locale=C.UTF-8"}) &&
          start();
}

OwnServer::~OwnServer() {
    if (ok_)
        runAsOwner({bin_ + "pg_ctl", "-D", data(), "-m", "immediate", "-w", "stop"});
}

QString OwnServer::server() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

bool OwnServer::start() {
    return runAsOwner({bin_ + "pg_ctl", "-D", data(), "-l", dir_.filePath("server.log"), "-w", "-o",
                       QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                           .arg(port_)
                           .arg(dir_.path()),
                       "start"});
}

bool OwnServer::stop() {
    return runAsOwner({bin_ + "pg_ctl", "-D", data(), "-m", "fast", "-w", "stop"});
}

bool OwnServer::createDatabase(const QString& name) {
    const QString connection = QStringLiteral("own-server-admin");
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        admin.setHostName(QStringLiteral("127.0.0.1"));
        admin.setPort(port_);
        admin.setUserName(QStringLiteral("vadu"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        // Connects as vadu to the postgres maintenance database that initdb creates; the scope
        // ends the handle before removeDatabase().
        ok = admin.open() &&
             QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

db::ConnectionSettings OwnServer::settings(const QString& database) const {
    return {server(), database, QStringLiteral("vadu"), {}, {}, {}};
}

QString OwnServer::data() const {
    return dir_.filePath(QStringLiteral("data"));
}

bool OwnServer::runAsOwner(QStringList command) {
    if (::getuid() == 0)
        command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"),
                              QStringLiteral("postgres"), QStringLiteral("--")} +
                  command;
    return run(command, true);
}

} // namespace vadu::test
