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

void showDatabaseError(const QString& message, const QString& failureText) {
    ShowErrorMsg(failureText.isEmpty() ? message : failureText + QLatin1Char('\n') + message);
}

void showDatabaseError(const db::DbError& error, const QString& failureText) {
    showDatabaseError(errorText(error), failureText);
}

bool showOutcome(const Outcome& outcome, QWidget* form, const QString& failureText) {
    if (outcome.refusal) {
        showRefusal(*outcome.refusal, form);
        return true;
    }
    if (outcome.error.isEmpty())
        return false;
    showDatabaseError(outcome.error, failureText);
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
        showDatabaseError(e);
        return true;
    }
}

} // namespace vadu::framework
