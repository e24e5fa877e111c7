#pragma once

#include <QString>

namespace vadu::framework {

// Keeps a page's 'y'/'n' gate (its refresh runs only while the gate is 'y') closed for the
// length of one step and opens it again however the step ends: a return, a refusal or an
// exception on the way. A gate left closed by an error would stop the page's refresh for good.
class ClosedGate {
public:
    explicit ClosedGate(QString& gate) : gate_(gate) { gate_ = QStringLiteral("n"); }
    ~ClosedGate() { gate_ = QStringLiteral("y"); }
    ClosedGate(const ClosedGate&) = delete;
    ClosedGate& operator=(const ClosedGate&) = delete;

private:
    QString& gate_;
};

} // namespace vadu::framework
