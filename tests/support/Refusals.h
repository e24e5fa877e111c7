#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::test {

// The text of a refusal; empty when the check passed.
inline QString refusalText(const framework::Check& check) {
    return check ? check->text : QString();
}

} // namespace vadu::test
