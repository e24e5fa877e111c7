#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::stock {

// What an audit, a count or a month close answers: done with the text the operator is told
// ("审核成功!", "月结成功!"...), or refused or failed as any outcome (nothing written).
struct StockAnswer : framework::Outcome {
    QString answer;

    // The text the operator reads: the answer when done, else the refusal's or the error's.
    QString text() const { return ok() ? answer : message(); }
};

// A done answer.
inline StockAnswer answered(const QString& text) {
    StockAnswer out;
    out.answer = text;
    return out;
}

} // namespace vadu::stock
