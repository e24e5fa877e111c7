/*
 * Lays out caption/editor pairs left to right on a QGridLayout, each pair taking two layout
 * columns, and starts a new line when a pair does not fit.
 */
#include "framework/pages/FormGrid.h"

#include "framework/dataset/FieldBinders.h"
#include "framework/pages/RequiredLabel.h"

#include <QGridLayout>
#include <QLabel>

namespace vadu::framework {

FormGrid::FormGrid(QGridLayout* grid, QWidget* parent, int columns)
    : grid_(grid), parent_(parent), columns_(columns) {}

void FormGrid::add(const QString& caption, QWidget* editor, bool required, int span) {
    // Wraps only a partly filled line, so a span wider than `columns` on an empty line is still
    // placed.
    if (column_ > 0 && column_ + span > columns_)
        newRow();
    if (!caption.isEmpty())
        grid_->addWidget(requiredLabel(caption, required, parent_), row_, column_ * 2);
    captionBoundFields(editor, caption);
    // Example: span 2 gives the editor three layout columns, its own and the next pair's caption
    // and editor columns.
    grid_->addWidget(editor, row_, column_ * 2 + 1, 1, span * 2 - 1);
    column_ += span;
    if (column_ >= columns_)
        newRow();
}

void FormGrid::newRow() {
    // Called on an empty line, no blank line is left.
    if (column_ > 0)
        ++row_;
    column_ = 0;
}

} // namespace vadu::framework
