#pragma once

#include <QString>

class QGridLayout;
class QWidget;

namespace vadu::framework {

// Captioned editors of a record page, `columns` caption/editor pairs to a line of a grid;
// the caption of a required field has a red star after it.
class FormGrid {
public:
    FormGrid(QGridLayout* grid, QWidget* parent, int columns);

    // Places `editor` with its caption (none when empty) over `span` caption/editor pairs, on
    // a new line when the current one has no room.
    void add(const QString& caption, QWidget* editor, bool required = false, int span = 1);
    // Ends the current line when it is partly filled.
    void newRow();
    // The line the next editor goes on (the current one when it is partly filled).
    int row() const { return row_; }
    QGridLayout* grid() const { return grid_; }

private:
    QGridLayout* grid_;
    QWidget* parent_;
    int columns_;
    int row_ = 0;
    int column_ = 0;
};

} // namespace vadu::framework
