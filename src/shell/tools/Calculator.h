#pragma once

#include <QObject>
#include <QStringList>

namespace vadu::shell {

// The "计算器" entry: starts the desktop's calculator program, the first of the known ones
// that is installed, as a program of its own. While the one it started is still running it
// starts no second one.
class Calculator : public QObject {
    Q_OBJECT
public:
    enum class Result { Started, AlreadyRunning, NotFound };

    explicit Calculator(QObject* parent = nullptr);
    // Program names tried in order (tests replace them).
    void setCandidates(const QStringList& programs) { candidates_ = programs; }
    // The path of the calculator that would be started; empty when none is installed.
    QString findProgram() const;
    Result launch();
    // Whether the calculator this object started is still running.
    bool isRunning() const;

private:
    QStringList candidates_;
    qint64 pid_ = 0;
};

} // namespace vadu::shell
