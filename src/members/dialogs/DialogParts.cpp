/*
 * Builds the right-aligned labels and read-only display edits the card dialogs place in grids, and
 * runs a posting so that a thrown database error becomes the outcome's error text, shown through
 * the same path as a refusal.
 */
#include "members/dialogs/DialogParts.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vadu::members {

void addLabel(QGridLayout* grid, int row, int column, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column);
}

QLineEdit* addDisplayRow(QGridLayout* grid, int row, int column, const QString& label,
                         QWidget* parent, const QString& objectName) {
    addLabel(grid, row, column, label, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    // The edit takes the window colour as its base, so it reads as a display field, not an input.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edit->setPalette(p);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

bool runPosting(const std::function<framework::Outcome()>& post, QWidget* form,
                const QString& failureWord, const QString& successWord) {
    framework::Outcome outcome;
    try {
        outcome = post();
    } catch (const db::DbError& e) {
        // A read before the posting's transaction failed.
        outcome.error = framework::errorText(e);
    }
    // A true result means a refusal or failure was shown, so the success message is skipped.
    if (framework::showOutcome(outcome, form, failureWord))
        return false;
    ShowInfoMsg(successWord);
    return true;
}

} // namespace vadu::members
