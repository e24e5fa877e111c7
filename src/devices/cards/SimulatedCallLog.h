#pragma once

#include <QString>
#include <QStringList>

namespace vadu::devices {

// The calls a simulated card reader was asked, in order, the one call a test scripts to fail
// and the one at which the card is taken out.
class SimulatedCallLog {
public:
    // Records `call`; throws DeviceError when it is the call scripted to fail. True when the
    // card leaves the reader as this call starts (once).
    bool enter(const char* call);

    void setThrowing(const QString& call) { throwing_ = call; }
    void setPullingCard(const QString& call) { pulling_ = call; }
    const QStringList& calls() const { return calls_; }

private:
    QString throwing_;
    QString pulling_;
    QStringList calls_;
};

} // namespace vadu::devices
