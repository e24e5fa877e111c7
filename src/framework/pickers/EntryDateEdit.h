#pragma once

#include <QDateEdit>

namespace vadu::framework {

// A date box for dates that are typed as often as picked, over a field that may be empty
// (bindDateEdit: the lowest date stands for "none" and shows blank).
// - Typing a digit into the blank box starts from today's date with the year selected, so
//   "2027-12-31", "2027/1/5" or "20271231" typed from the start give that date.
// - A separator typed right after a full part moved on by itself is taken as typed already,
//   so it does not skip the next part.
// - The calendar of a blank box opens at today's month (a shown date opens at its own).
class EntryDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit EntryDateEdit(QWidget* parent = nullptr);

    // Whether the box shows no date.
    bool isBlank() const { return date() == minimumDate(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool movedOn_ = false; // the last digit completed a part and moved to the next
};

} // namespace vadu::framework
