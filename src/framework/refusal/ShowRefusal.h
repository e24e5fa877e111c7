#pragma once

#include "framework/refusal/Refusal.h"

#include <functional>

class QWidget;

namespace vadu::framework {

// Shows the refusal in its message box; then, when the refusal names a field and `form` has a
// child widget of that object name, sends the focus there.
void showRefusal(const Refusal& refusal, QWidget* form = nullptr);

// Shows a database failure in an error box: its message, after `failureText` and a line break
// when the screen has a failure text of its own. The one way screens show a database error.
void showDatabaseError(const QString& message, const QString& failureText = {});
void showDatabaseError(const db::DbError& error, const QString& failureText = {});

// Shows a failed outcome: its refusal as above, or its database error in an error box (after
// `failureText` and a line break when the screen has a failure text of its own). True when the
// outcome failed and something was shown; false for a done outcome, which shows nothing.
bool showOutcome(const Outcome& outcome, QWidget* form = nullptr, const QString& failureText = {});

// Runs a check and shows its refusal, or the database error that stopped it. True when the
// action must stop.
bool refuses(const std::function<Check()>& check, QWidget* form = nullptr);

} // namespace vadu::framework
