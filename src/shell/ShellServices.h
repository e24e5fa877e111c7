#pragma once

#include <QDateTime>
#include <QString>

namespace vadu::shell {

// Appends one SYS_LOG row of the logged-in user (trimmed SU_ID): operation name, action code.
void writeShellLog(const QString& name, const QString& code);

// The database server's current time: read once from the server, then kept as an offset to
// the workstation's clock.
QDateTime shellServerNow();

} // namespace vadu::shell
