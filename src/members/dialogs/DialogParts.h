#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>

#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace vadu::members {

// Small layout pieces the card dialogs share.

// A read-only display edit with its label at (row, column) of a grid.
QLineEdit* addDisplayRow(QGridLayout* grid, int row, int column, const QString& label,
                         QWidget* parent, const QString& objectName);
// A label placed right-aligned at (row, column).
void addLabel(QGridLayout* grid, int row, int column, const QString& text, QWidget* parent);

// Runs a dialog's posting and shows its outcome (framework::showOutcome): a refusal in its box,
// sending the focus to its field among the children of `form`; a database failure as
// `failureWord` with the database's reason; success as `successWord`. True when done.
bool runPosting(const std::function<framework::Outcome()>& post, QWidget* form,
                const QString& failureWord, const QString& successWord);

} // namespace vadu::members
