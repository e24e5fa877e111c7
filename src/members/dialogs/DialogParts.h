#pragma once

#include <QString>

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

// The message of a failed posting: the operation's failure word and the database's reason.
QString failureText(const QString& word, const QString& reason);

} // namespace vadu::members
