#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vadu::admin::pg_tools {

// The folder of PostgreSQL's client programs: UserSet.ini [BackUp] PgToolPath, or when it is
// empty the newest /usr/lib/postgresql/<version>/bin that holds pg_dump (Debian's place for
// them; /usr/lib/postgresql/15/bin when none is installed). The tools are always started by
// their full path, never looked up in PATH.
QString toolFolder();
// The full path of `tool` in toolFolder(); empty with the reason in `error` when it is not
// there.
QString toolPath(const QString& tool, QString* error);

// The arguments that point a tool at the shared connection's database: host, port and user
// apart, and the database as "--dbname=dbname='<name>'" (quoted, so a name holding '=' or
// spaces stays a name and never becomes connection options). The password goes in the
// tool's environment only.
QStringList connectionArguments();
// The "--dbname=" argument for database `name`: "--dbname=dbname='<name>'" with backslashes and
// single quotes escaped as libpq reads them.
QString databaseArgument(const QString& name);

struct Command {
    QString program;
    QStringList arguments;
    // An open file the tool's standard output goes into (-1: read by this program).
    int output = -1;
    QString shown() const; // the command as reported: no password in it
};

// Runs a tool that talks to the server, with the password in the child's environment only;
// `whileRunning`, when given, is called about five times a second until the tool ends.
// Returns the empty string on success, otherwise the error text.
QString run(const Command& command, const std::function<void()>& whileRunning = {});

// A tool whose standard output is read line by line while it runs (pg_restore writing a
// script to "-"). It ends with the program (see endWithTheProgram).
class OutputReader {
public:
    explicit OutputReader(const Command& command);
    ~OutputReader();
    // The next line without its end; false at the end of the output (or when the tool could
    // not start).
    bool nextLine(QByteArray* line);
    // Waits for the end: the empty string when the tool succeeded, otherwise its error text.
    QString finish();

private:
    std::unique_ptr<QProcess> process_;
    QString startError_;
};

} // namespace vadu::admin::pg_tools
