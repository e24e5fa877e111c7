#pragma once

#include <QDateTime>

namespace vadu {

// The local date and time at an instant (milliseconds since 1970 UTC) as the C library's zone
// gives them, with the zone's offset from UTC at that instant. Asking the library for local
// time looks at the zone file on every call; the offset is kept instead, for at most a second
// and never across a change of the offset (daylight time), so the date and time are the
// library's own to the millisecond. Clock::now() reads the time through it.
QDateTime localTimeAt(qint64 msecsSinceEpoch);

} // namespace vadu
