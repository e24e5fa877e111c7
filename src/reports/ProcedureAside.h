#pragma once

#include "reports/procedures/ReportTable.h"

#include <functional>

class QWidget;

namespace vadu::reports {

// How long a report runs before its page shows the progress window.
constexpr int kProgressAfterMs = 500;

// Runs `call`, a report procedure (it only reads), on the procedure worker's thread over its
// connection (opened with the shared connection's settings and session, and kept for the next
// run; see ProcedureWorker), while this thread's event loop goes on: the screens repaint and timers
// run. The operator's input waits until the call has ended, as it did while the page read in place,
// so a second run cannot start inside the first. Once the call has run for `progressAfterMs` (at
// once with 0) the progress window "正在检索,请稍候......" shows over `owner`; it goes when the
// call ends.
//
// Returns the call's rows; a DbError the call throws, or the reason the connection could not
// be opened, is thrown here. Where a second connection would not read what the shared one
// sees (a transaction is open on it, an in-memory SQLite database), the call runs here in
// place, behind the progress window when `progressAfterMs` is 0.
ReportTable runProcedureAside(QWidget* owner, const std::function<ReportTable()>& call,
                              int progressAfterMs = kProgressAfterMs);

} // namespace vadu::reports
