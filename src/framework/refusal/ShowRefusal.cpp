#include "framework/refusal/ShowRefusal.h"

#include "framework/MessageBox.h"

#include <QWidget>

namespace vadu::framework {

void showRefusal(const Refusal& refusal, QWidget* form) {
    switch (refusal.box) {
    case Refusal::Box::Info:
        ShowInfoMsg(refusal.text);
        break;
    case Refusal::Box::Warning:
        ShowWarningMsg(refusal.text);
        break;
    case Refusal::Box::Error:
        ShowErrorMsg(refusal.text);
        break;
    }
    if (form && !refusal.field.isEmpty()) {
        if (auto* editor = form->findChild<QWidget*>(refusal.field); editor && editor->isEnabled())
            editor->setFocus();
    }
}

bool showOutcome(const Outcome& outcome, QWidget* form, const QString& failureText) {
    if (outcome.refusal) {
        showRefusal(*outcome.refusal, form);
        return true;
    }
    if (outcome.error.isEmpty())
        return false;
    ShowErrorMsg(failureText.isEmpty() ? outcome.error
                                       : failureText + QLatin1Char('\n') + outcome.error);
    return true;
}

bool refuses(const std::function<Check()>& check, QWidget* form) {
    try {
        if (const Check refused = check()) {
            showRefusal(*refused, form);
            return true;
        }
        return false;
    } catch (const db::DbError& e) {
        ShowErrorMsg(errorText(e));
        return true;
    }
}

} // namespace vadu::framework
