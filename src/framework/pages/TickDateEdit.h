#pragma once

#include "framework/pages/DateFilter.h"

namespace vadu::framework {

// The picker of an optional date filter: a tick box without label in front of the date edit;
// the date takes part only while ticked, and the edit is disabled while it does not. Report
// templates read it with GetControlValue by the picker's object name: the date as
// "yyyy-MM-dd", or "*" unticked (report/ControlValueResolvers.h).
class TickDateEdit : public DateFilter {
    Q_OBJECT

public:
    explicit TickDateEdit(QWidget* parent = nullptr);
};

} // namespace vadu::framework
