#pragma once

#include <QStringList>
#include <functional>

namespace vadu::frontdesk {

// Prints a deposit or locker ticket on the default printer: line k of `lines` at k times the
// height of "字", black and bold, the first line (the company) at 13 points and the others at
// 12. Nothing happens without a default printer; a printing failure is ignored (the operation
// is committed already).
void printSlip(const QStringList& lines);

// Tests receive the lines here instead of a printer (an empty sink restores printing).
using SlipSink = std::function<void(const QStringList&)>;
SlipSink setSlipSink(SlipSink sink);

} // namespace vadu::frontdesk
