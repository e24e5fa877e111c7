/*
 * Starts an external calculator program detached from this process and remembers its process id.
 * While that process is alive, a further launch reports AlreadyRunning instead of starting
 * another. Candidates are looked up on the executable path in list order, and the first one found
 * is used.
 */
#include "shell/tools/Calculator.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

namespace vadu::shell {

Calculator::Calculator(QObject* parent)
    : QObject(parent), candidates_{"gnome-calculator", "kcalc",         "galculator",
                                   "mate-calc",        "qalculate-gtk", "xcalc"} {}

QString Calculator::findProgram() const {
    for (const QString& name : candidates_) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool Calculator::isRunning() const {
    // The calculator runs on its own (it outlives the program); a signal 0 asks whether the
    // process is still there.
    return pid_ > 0 && ::kill(pid_t(pid_), 0) == 0;
}

Calculator::Result Calculator::launch() {
    if (isRunning())
        return Result::AlreadyRunning;
    const QString program = findProgram();
    if (program.isEmpty())
        return Result::NotFound;
    qint64 pid = 0;
    // A failed detached start is reported as NotFound as well. In that case pid_ keeps its
    // previous value.
    if (!QProcess::startDetached(program, {}, QString(), &pid))
        return Result::NotFound;
    pid_ = pid;
    return Result::Started;
}

} // namespace vadu::shell
