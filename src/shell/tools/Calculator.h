#pragma once

#include <QObject>
#include <QStringList>

class QProcess;

namespace vadu::shell {

// The "计算器" entry: starts the desktop's calculator program, the first of the known ones
// that is installed. While the one it started is still running it starts no second one.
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

private:
    QStringList candidates_;
    QProcess* running_ = nullptr;
};

} // namespace vadu::shell
