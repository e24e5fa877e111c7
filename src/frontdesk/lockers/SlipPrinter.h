#pragma once

#include <QStringList>
#include <functional>

namespace vadu::frontdesk {

// Prints a deposit or locker ticket through the front desk's ticket writer: line k of `lines`
// on row k (empty lines are skipped), the first line (the company) as the 13-point heading.
// Nothing happens without a default printer; a printing failure is ignored (the operation is
// committed already).
void printSlip(const QStringList& lines);

// Tests receive the lines here instead of a printer (an empty sink restores printing).
using SlipSink = std::function<void(const QStringList&)>;
SlipSink setSlipSink(SlipSink sink);

} // namespace vadu::frontdesk
