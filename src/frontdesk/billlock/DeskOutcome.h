#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::frontdesk {

// What a front-desk operation answers: done (with the number it wrote), refused (nothing
// written), or failed on the database (rolled back).
struct DeskOutcome : framework::Outcome {
    QString vouCode;
};

// Runs `fn` (one attempt of the operation, returning the number it wrote) through
// framework::runRefusable: a framework::Refused thrown inside becomes the outcome's refusal.
template <class Fn> DeskOutcome runDeskOperation(Fn&& fn) {
    return framework::runRefusable<DeskOutcome>([&] {
        DeskOutcome out;
        out.vouCode = fn();
        return out;
    });
}

} // namespace vadu::frontdesk
