#pragma once

#include <QString>
#include <QStringList>

namespace vadu::devices {

// The calls a simulated card reader was asked, in order, and the one call a test scripts to
// fail.
class SimulatedCallLog {
public:
    // Records `call`; throws DeviceError when it is the call scripted to fail.
    void enter(const char* call);

    void setThrowing(const QString& call) { throwing_ = call; }
    const QStringList& calls() const { return calls_; }

private:
    QString throwing_;
    QStringList calls_;
};

} // namespace vadu::devices
