#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::admin {

struct ShiftSaveInput {
    bool inserting = true;
    QString previousCode;
    QString code; // trimmed before it is checked and stored
    QString name; // as typed
    QString startTime;
    QString endTime;
};

// Required code and name, both times "HH:mm", then a duplicate code. Overlapping shifts and
// gaps between them are allowed.
framework::Check checkShiftSave(const ShiftSaveInput& input);

} // namespace vadu::admin
