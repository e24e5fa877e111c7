#include "shell/tools/Calculator.h"

#include <QProcess>
#include <QStandardPaths>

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

Calculator::Result Calculator::launch() {
    if (running_ && running_->state() != QProcess::NotRunning)
        return Result::AlreadyRunning;
    const QString program = findProgram();
    if (program.isEmpty())
        return Result::NotFound;
    if (running_)
        running_->deleteLater();
    running_ = new QProcess(this);
    running_->start(program, {});
    if (!running_->waitForStarted(3000))
        return Result::NotFound;
    return Result::Started;
}

} // namespace vadu::shell
