/*
 * Starts PostgreSQL's client programs for backup and restore and turns how they ended into error
 * text. toolFolder and toolPath find the executable, connectionArguments and databaseArgument
 * build its command line from the shared connection, and toolEnvironment gives it the password,
 * TLS settings, lock timeout and connect timeout through the environment. run waits for a tool to
 * end and calls back meanwhile; OutputReader hands over the tool's standard output line by line,
 * and its finish gives the outcome once the lines are read. endWithTheProgram sets up each child,
 * so it gets SIGTERM when this process ends.
 */
#include "admin/backup/PgTools.h"

#include "db/Database.h"
#include "db/Session.h"
#include "db/UserSet.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace vadu::admin::pg_tools {

namespace {

// Handed to the server as lock_timeout through PGOPTIONS, so a statement of the tool that waits 15
// seconds for a lock fails.
constexpr int kLockTimeoutMs = 15000;

// A client tool must not outlive the program: a restore that goes on unseen after the
// program was killed or crashed replaces the club's data behind everyone's back. The child
// asks the kernel for SIGTERM when its parent ends (and ends at once when the parent is
// already gone); on that signal the tool drops its connection, and the server rolls back
// what it had not committed.
// `output`, when not -1, becomes the child's standard output.
void endWithTheProgram(QProcess& process, int output = -1) {
    const pid_t parent = ::getpid();
    // The modifier runs in the child between fork and exec, so the parent's pid is captured here;
    // getpid inside the lambda would give the child's own.
    process.setChildProcessModifier([parent, output] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Checked after prctl: a parent that ended before the request sends no signal, so a
        // changed parent pid ends the child at once.
        if (::getppid() != parent)
            ::_exit(127);
        // dup2 puts the caller's file on descriptor 1; if that fails the tool is never executed
        // and the child exits with 127.
        if (output >= 0 && ::dup2(output, STDOUT_FILENO) < 0)
            ::_exit(127);
    });
}

QProcessEnvironment toolEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the tool only as PGPASSWORD, never among its arguments.
    env.insert(QStringLiteral("PGPASSWORD"), db::Database::connection().password());
    // The same TLS and channel binding rules as the program's own connection.
    if (const auto security = db::session::pgSecurity(db::Database::settings(), nullptr)) {
        for (const auto& [name, value] : db::session::pgSecurityEnvironment(*security))
            env.insert(name, value);
    }
    env.insert(QStringLiteral("PGOPTIONS"),
               QStringLiteral("-c lock_timeout=%1").arg(kLockTimeoutMs));
    // libpq gives up a connection attempt after 10 seconds.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    return env;
}

// A value of a libpq connection string, quoted: backslash and single quote escaped.
QString quotedConnValue(const QString& value) {
    QString escaped = value;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: O'B\x becomes 'O\'B\\x'.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

QString toolFolder() {
    // A configured folder is returned without looking into it; toolPath reports a tool missing
    // there.
    const QString configured =
        db::userset::value(QStringLiteral("BackUp"), QStringLiteral("PgToolPath")).trimmed();
    if (!configured.isEmpty())
        return configured;
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Descending numeric order: folders 9.6, 13 and 16 are tried as 16, 13, 9.6, where plain text
    // order would put 9.6 first.
    std::sort(versions.begin(), versions.end(),
              [&numeric](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo(bin + QStringLiteral("/pg_dump")).isExecutable())
            return bin;
    }
    // Returned whether or not it exists; toolPath then checks the tool in it.
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

QString toolPath(const QString& tool, QString* error) {
    const QString path = QDir(toolFolder()).absoluteFilePath(tool);
    const QFileInfo info(path);
    // A folder or a non-executable file at the name fails.
    if (info.isFile() && info.isExecutable())
        return path;
    *error = QStringLiteral("找不到 PostgreSQL 的程序 %1,请在 UserSet.ini 的 [BackUp] PgToolPath "
                            "中填写它所在的文件夹")
                 .arg(path);
    return {};
}

QStringList connectionArguments() {
    const QSqlDatabase c = db::Database::connection();
    QStringList args;
    // An empty host or user, or a port of 0 or less, is left out, so the tool falls back to
    // libpq's defaults and environment.
    if (!c.hostName().isEmpty())
        args << QStringLiteral("--host=") + c.hostName();
    if (c.port() > 0)
        args << QStringLiteral("--port=") + QString::number(c.port());
    if (!c.userName().isEmpty())
        args << QStringLiteral("--username=") + c.userName();
    // With --no-password a rejected password ends the tool with an error rather than a prompt
    // nobody could answer on a closed input.
    args << QStringLiteral("--no-password") << databaseArgument(c.databaseName());
    return args;
}

QString databaseArgument(const QString& name) {
    // What follows --dbname= is read as a connection string, so the name "a b" gives
    // --dbname=dbname='a b'.
    return QStringLiteral("--dbname=dbname=") + quotedConnValue(name);
}

QString Command::shown() const {
    // For display only: arguments are joined by spaces without quoting.
    return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
}

QString run(const Command& command, const std::function<void()>& whileRunning) {
    QProcess process;
    endWithTheProgram(process, command.output);
    process.setProcessEnvironment(toolEnvironment());
    // Standard error is kept apart from standard output so that it can be returned as the error
    // text.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(command.program, command.arguments);
    // A missing or non-executable program shows as a failed start within 10 seconds; errorString
    // gives Qt's reason.
    if (!process.waitForStarted(10000))
        return process.errorString();
    // The tool reads end of file at once if it ever reads its input.
    process.closeWriteChannel();
    // Waiting 200 ms at a time calls whileRunning about five times a second; waitForFinished also
    // returns false when the tool has already ended, hence the state check.
    while (!process.waitForFinished(200)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (whileRunning)
            whileRunning();
    }
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    // A client older than the server reports a version mismatch; a line naming the program goes
    // before the tool's own text.
    if (errors.contains(QLatin1String("server version mismatch")))
        return QStringLiteral("%1 的版本低于数据库服务器的版本\n").arg(command.program) + errors;
    // A failure without error output still gives text, such as "exit code 1".
    return errors.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode()) : errors;
}

// The tool starts at once; a failed start is kept in startError_, after which nextLine gives false
// and finish gives that text.
OutputReader::OutputReader(const Command& command) : process_(std::make_unique<QProcess>()) {
    endWithTheProgram(*process_);
    process_->setProcessEnvironment(toolEnvironment());
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(command.program, command.arguments);
    if (!process_->waitForStarted(10000))
        startError_ = process_->errorString();
    else
        process_->closeWriteChannel();
}

// A reader dropped while its tool still runs kills it and waits up to 5 seconds for it to end.
OutputReader::~OutputReader() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool OutputReader::nextLine(QByteArray* line) {
    if (!startError_.isEmpty())
        return false;
    for (;;) {
        if (process_->canReadLine()) {
            *line = process_->readLine();
            // readLine keeps the '\n', which chop removes; a "\r\n" line keeps its '\r'.
            line->chop(1);
            return true;
        }
        // Blocks until more output comes or the tool ends; output may still be buffered then, so
        // canReadLine is asked again before the rest is taken as an unterminated last line.
        if (process_->state() == QProcess::NotRunning || !process_->waitForReadyRead(-1)) {
            if (process_->canReadLine())
                continue;
            // The last line may lack its end.
            *line = process_->readAll();
            // Once the buffer is empty this gives false, on this call and every later one.
            return !line->isEmpty();
        }
    }
}

QString OutputReader::finish() {
    if (!startError_.isEmpty())
        return startError_;
    // Waits without a time limit; standard output left unread stays buffered.
    process_->waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(process_->readAllStandardError()).trimmed();
    if (process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0)
        return {};
    return errors.isEmpty() ? QStringLiteral("exit code %1").arg(process_->exitCode()) : errors;
}

} // namespace vadu::admin::pg_tools
