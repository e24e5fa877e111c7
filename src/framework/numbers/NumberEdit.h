#pragma once

#include "framework/numbers/TypedNumber.h"

#include <QLineEdit>
#include <initializer_list>

namespace vadu::framework {

// The text a number shows in an edit: the rule's decimals at most, without trailing zeros
// and without exponent ("12.5", "7", "-0.25").
QString typedNumberText(double value, const NumberRule& rule);

// A line edit for an amount, price, quantity, rate or count a person types on a screen that
// is not bound to a dataset. Its text is read by the one parse of typed numbers under the
// edit's rule, so nothing typed is dropped or changed in silence ("1e3" or "1,000" are
// refused with a message naming the field, never read as 13 or 1). Callers `check()` the
// edit before they use `value()`.
class NumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberEdit(NumberRule rule, QWidget* parent = nullptr);

    const NumberRule& rule() const { return rule_; }
    // The parse of the text as it stands.
    TypedNumber typed() const;
    // The number typed; 0 when the edit is blank or its text is refused.
    double value() const;
    // Shows `value` as typedNumberText does.
    void setValue(double value);
    // Whether the text may be used: a blank or a number within the rule. A refused text shows
    // its message, and the focus goes to the edit with the text selected, so nothing typed is
    // lost.
    bool check();

private:
    NumberRule rule_;
};

// Checks edits in order and stops at the first refused one.
bool checkNumberEdits(std::initializer_list<NumberEdit*> edits);

} // namespace vadu::framework
