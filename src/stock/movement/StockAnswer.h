#pragma once

#include "framework/refusal/Refusal.h"

namespace vadu::stock {

// What an audit, a count or a month close answers: done with the text the operator is told,
// or refused or failed as any outcome (nothing written).
using StockAnswer = framework::Answer;
using framework::answered;

} // namespace vadu::stock
