/*
 * Launches copies of the running test executable as concurrent child processes and collects what
 * they report. Tests use them to act as other workstations on the same database. `childArguments`
 * builds the command line, `openChildDatabase` reads it back in the child, and `runEach` or
 * `startChild` launch the children. `sortedAnswers` and `waitForLine` then inspect their output.
 */
#include "support/ChildProcesses.h"

#include <algorithm>

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <memory>

namespace vadu::test {

QStringList childArguments(const QString& mode, const TestDatabase& fixture,
                           const QStringList& extra) {
    return QStringList{mode, fixture.server(), fixture.databaseName(), fixture.user(),
                       fixture.password()} +
           extra;
}

bool openChildDatabase(const QStringList& args) {
    // Missing arguments come back as empty strings from `value`, not as errors.
    const db::ConnectionSettings s{args.value(0), args.value(1), args.value(2), args.value(3)};
    QString error;
    if (!db::Database::open(s, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

std::vector<ChildRun> runChildren(const QStringList& args, int count, int timeoutMs) {
    // A negative count is clamped to zero, which starts no child.
    return runEach(std::vector<QStringList>(size_t(std::max(count, 0)), args), timeoutMs);
}

// Every child is started before any is waited on, so they run at the same time. The waits are then
// made one after another, so the whole call can take longer than `timeoutMs`.
std::vector<ChildRun> runEach(const std::vector<QStringList>& argLists, int timeoutMs) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QStringList& args : argLists) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->start(QCoreApplication::applicationFilePath(), args);
    }
    std::vector<ChildRun> runs;
    for (const auto& child : children) {
        ChildRun run;
        // The output is read even from a child that timed out, so it may be incomplete.
        run.finished = child->waitForFinished(timeoutMs);
        run.exitStatus = child->exitStatus();
        run.exitCode = child->exitCode();
        run.output = child->readAllStandardOutput();
        run.errors = child->readAllStandardError();
        runs.push_back(run);
    }
    return runs;
}

QStringList sortedAnswers(const std::vector<ChildRun>& runs) {
    QStringList out;
    for (const ChildRun& r : runs)
        out << (r.finished && r.exitCode == 0
                    ? QString::fromUtf8(r.output)
                    : QStringLiteral("failed: ") + QString::fromUtf8(r.errors));
    out.sort();
    return out;
}

std::unique_ptr<QProcess> startChild(const QStringList& args) {
    auto child = std::make_unique<QProcess>();
    child->start(QCoreApplication::applicationFilePath(), args);
    // The result of the start wait is ignored, so callers should check the process state
    // themselves.
    child->waitForStarted(30000);
    return child;
}

bool waitForLine(QProcess& child, const QByteArray& line, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QByteArray seen;
    while (!deadline.hasExpired()) {
        // Only complete lines are compared, after trimming. Buffered lines are read before the
        // exit check, so a line written just before the child exits is still found.
        while (child.canReadLine()) {
            seen = child.readLine().trimmed();
            if (seen == line)
                return true;
        }
        if (child.state() == QProcess::NotRunning)
            return false;
        // Waits at most one second at a time, so the deadline and the child's exit are rechecked
        // often.
        child.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
    }
    return false;
}

} // namespace vadu::test
