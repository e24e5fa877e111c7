#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vadu::test {

class TestDatabase;

// Runs of the test program itself as separate processes, standing in for other workstations
// on the fixture's database. A child's arguments are a mode switch that its main() looks
// for, the database's server, name, user and password, then any extra ones.
QStringList childArguments(const QString& mode, const TestDatabase& fixture,
                           const QStringList& extra = {});

// In the child: opens the shared connection from `args` (the arguments after the mode
// switch). On failure the reason goes to stderr and false is returned.
bool openChildDatabase(const QStringList& args);

struct ChildRun {
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray output; // standard output
    QByteArray errors; // standard error
};

// Starts `count` children with `args` at the same time and waits up to `timeoutMs` for each.
std::vector<ChildRun> runChildren(const QStringList& args, int count, int timeoutMs = 120000);

// Starts one child per argument list at the same time (workstations doing different things
// at once) and waits up to `timeoutMs` for each.
std::vector<ChildRun> runEach(const std::vector<QStringList>& argLists, int timeoutMs = 120000);

// What the children printed, sorted (their order of finishing is not fixed); a child that
// failed or did not finish gives "failed: " and its standard error.
QStringList sortedAnswers(const std::vector<ChildRun>& runs);

// Starts one child with `args` and returns at once, for a test that acts on it while it runs
// (stops it, restarts its server). QProcess kills a child still running when it goes.
std::unique_ptr<QProcess> startChild(const QStringList& args);

// Waits up to `timeoutMs` until the child has written `line` as a line of its standard output.
bool waitForLine(QProcess& child, const QByteArray& line, int timeoutMs = 60000);

} // namespace vadu::test
