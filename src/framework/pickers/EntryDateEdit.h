#pragma once

#include <QDateEdit>
#include <optional>

class QValidator;

namespace vadu::framework {

// The program's date box, for dates that are typed as often as picked, also over a field that
// may be empty (bindDateEdit: the lowest date with a special text stands for "none" and shows
// blank).
// - A full date typed in one go ("2027-01-13", "2027/1/5", "2027.1.5", "20270113") is taken
//   whole wherever the cursor stood, so a part selected beforehand never garbles it. One no
//   calendar has ("2026-13-45") is refused with a message once it is whole or the box is left:
//   the box keeps the typed text, marked, until it is mended, and its date() stays the date
//   before the typing, whatever happens to the box meanwhile (left, or hidden with its page
//   and shown again): nothing reads the refused text as a date of the box's own making. A save
//   meanwhile is refused (hasRefusedText(), refuseKeptText(); the date binding and
//   commitOpenEditors ask it), and so is Enter in the box.
// - Clearing the whole text of a box that may be empty leaves it blank (no date).
// - Typing a digit into the blank box starts from today's date with the year selected.
// - A separator typed right after a full part moved on by itself is taken as typed already,
//   so it does not skip the next part.
// - Alt+Down and F4 open the calendar; the calendar of a blank box opens at today's month (a
//   shown date opens at its own).
// - Tab and Shift+Tab leave a blank box at once (a box with a date steps through its parts
//   first, as every date box does).
// The refusal of a typed date no calendar has: "[2024-02-30]不是有效的日期,请重新输入!".
QString refusedDateText(const QString& typed);

class EntryDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit EntryDateEdit(QWidget* parent = nullptr);

    // Whether the box shows no date.
    bool isBlank() const;
    // Opens the calendar under the box (nothing while it is read-only or has no calendar).
    void showCalendar();
    // Whether the box holds a refused typed date: the text shown is not its date.
    bool hasRefusedText() const;
    // With a refused typed date: says so again, takes the focus and answers true.
    bool refuseKeptText();
    // Shows `text`, a typed date refused elsewhere (a grid cell opened again for mending),
    // as the box keeps a date it refused itself, without saying so again.
    void keepRefusedText(const QString& text);
    // The date the box shows; none while it keeps a refused typed date (its date() is then
    // the one before the typing, which nobody meant).
    std::optional<QDate> enteredDate() const;
    // The date the box holds. Reading it while the box keeps a refused typed date is a fault
    // of the caller (asserted): screens read enteredDate(), or pass takeTypedInput() first.
    QDate date() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the calendar, if it is not there yet, and watches it open (before it may open).
    void watchCalendar();
    // Takes the date the characters typed so far end with, if they end with a full one; one
    // no calendar has is refused once whole, or at once when the operator is `leaving`.
    // True when it refused.
    bool takeTypedDate(bool leaving = false);
    void refuseTypedDate(const QString& text);
    // Ends the refused state once the box shows its own date again (mended, or set by code).
    void forgetRefusalIfMended();
    // A box that may be empty and whose text the operator cleared holds no date, whatever it
    // held or refused before.
    void takeEmptiedText(const QString& text);
    // The text the box shows for its date.
    QString ownText() const;

    bool movedOn_ = false; // the last digit completed a part and moved to the next
    QString typed_;        // digits and separators typed since the operator last moved
    QDate beforeTyping_;   // the box's date when that typing began
    QString refusedText_;  // the refused typed date the box keeps showing; empty when none
    const QValidator* validator_ = nullptr; // the text field's, set aside while refused
};

} // namespace vadu::framework
