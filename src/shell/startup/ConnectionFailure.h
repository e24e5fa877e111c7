#pragma once

#include <QString>

namespace vadu::shell {

// The line the connection dialog shows under its fields about the last failed attempt: a
// plain reason for the usual failures (server not reachable, wrong login, no such database,
// no database file) and, on a second line, the driver's own first line, which names the details.
// Empty when there was no failure.
QString connectionFailureText(const QString& driverMessage);

} // namespace vadu::shell
