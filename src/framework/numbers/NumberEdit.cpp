/*
 * Implements a right-aligned line edit that reads its text through parseTypedNumber under the rule
 * it owns and writes values back with typedNumberText. value() turns blank and refused text alike
 * into 0, so callers run check(), or checkNumberEdits over several edits, before using it; check()
 * shows the refusal and selects the text so it can be corrected in place.
 */
#include "framework/numbers/NumberEdit.h"

#include "framework/MessageBox.h"

#include <algorithm>

namespace vadu::framework {

QString typedNumberText(double value, const NumberRule& rule) {
    // Fixed notation never yields an exponent, and a negative decimals count is treated as 0: 12.5
    // with two decimals formats as "12.50", trimmed below to "12.5".
    QString text = QString::number(value, 'f', std::max(rule.decimals, 0));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // -0.001 at two decimals formats as "-0.00", which trims to "-0"; it is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

NumberEdit::NumberEdit(NumberRule rule, QWidget* parent)
    : QLineEdit(parent), rule_(std::move(rule)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TypedNumber NumberEdit::typed() const {
    return parseTypedNumber(text(), rule_);
}

double NumberEdit::value() const {
    const TypedNumber t = typed();
    return t.isNumber() ? t.value : 0.0;
}

void NumberEdit::setValue(double value) {
    setText(typedNumberText(value, rule_));
}

bool NumberEdit::check() {
    const TypedNumber t = typed();
    // Blank text is not a refusal, so an empty edit passes unless its rule is required.
    if (!t.isRefused())
        return true;
    ShowInfoMsg(t.refusal);
    setFocus();
    selectAll();
    return false;
}

bool checkNumberEdits(std::initializer_list<NumberEdit*> edits) {
    // A null entry counts as passing; all_of stops at the first false, so later edits are not
    // checked and only one message shows.
    return std::all_of(edits.begin(), edits.end(), [](NumberEdit* e) { return !e || e->check(); });
}

} // namespace vadu::framework
