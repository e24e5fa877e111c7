#pragma once

#include "framework/routines/TypedDate.h"

#include <QDateEdit>
#include <optional>

namespace vadu::framework {

// The program's date box, for dates that are typed as often as picked, also over a field that
// may be empty (bindDateEdit: the lowest date with a special text stands for "none" and shows
// blank).
// - What the clerk types stays in the box exactly as typed, as in a text field: the date
//   box's own reading of its parts (which completed "2023-02" into another date, or put the
//   old date back) never touches it. The text is read once the clerk is done with it (the box
//   left, Tab, Enter, a step up or down, a save: refuseKeptText, takeTypedInput) by the one
//   reading of typed dates (TypedDate.h): a whole date is taken, any other text is refused
//   with its message and kept, marked, until it is mended. While it is kept the box's date()
//   stays the date before the typing, whatever happens to the box meanwhile (left, or hidden
//   with its page and shown again): nothing reads the kept text as a date of the box's own
//   making. A save meanwhile is refused (hasRefusedText(), refuseKeptText(); the date binding
//   and commitOpenEditors ask it), and so are Enter, Tab and the steps in the box.
// - A whole date typed in one go ("2027-01-13", "2027-1-5", "20270113") is taken at once
//   wherever the cursor stood, so a part selected beforehand never garbles it; one no
//   calendar has ("2026-13-45") is refused at once, the typed date kept.
// - A part typed over the part selected replaces it; a dash typed where the text has one, or
//   a digit typed after a full part, goes on to the next part and selects it.
// - Clearing the whole text of a box that may be empty leaves it blank (no date); typing into
//   the blank box starts from an empty text.
// - Typing into the open calendar goes to the box as typed there.
// - Alt+Down and F4 open the calendar; the calendar of a blank box opens at today's month (a
//   shown date opens at its own).
// - Tab and Shift+Tab leave a blank box at once (a box with a date steps through its parts
//   first, as every date box does).
class EntryDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit EntryDateEdit(QWidget* parent = nullptr);

    // Whether the box shows no date.
    bool isBlank() const;
    // Opens the calendar under the box (nothing while it is read-only or has no calendar).
    void showCalendar();
    // Whether the box shows a text that is not its date and no date can be read from: a text
    // refused before, or one typed since that no whole date reads from.
    bool hasRefusedText() const;
    // Reads the text typed since it was last read, without a word: a whole date is taken, any
    // other text is kept refused. True when the box keeps a refused text.
    bool readTypedText();
    // Reads what was typed (readTypedText); with a refused text says so, takes the focus and
    // answers true.
    bool refuseKeptText();
    // Shows `text`, a typed date refused elsewhere (a grid cell opened again for mending),
    // as the box keeps a date it refused itself, without saying so again.
    void keepRefusedText(const QString& text);
    // The date the box shows, or the one its typed text reads as; none while its text is
    // refused (its date() is then the one before the typing, which nobody meant).
    std::optional<QDate> enteredDate() const;
    // The date the box holds, or the one its typed text reads as. Reading it while the text
    // is refused is a fault of the caller (asserted): screens read enteredDate(), or pass
    // takeTypedInput() first.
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
    void stepBy(int steps) override;

private:
    // Makes the calendar, if it is not there yet, and watches it open and what is typed into
    // it (before it may open).
    void watchCalendar();
    // Puts a typed key into the text as a text field would, with the moves between parts.
    void typeKey(QKeyEvent* event);
    // Hands a key or a mouse event to the text field alone.
    void passToText(QEvent* event);
    // Selects the text of a part of the date the box shows.
    void selectPart(QDateTimeEdit::Section section);
    // Takes the whole date the characters typed so far end with, if they end with one; one no
    // calendar has is refused and kept.
    void takeTrailingDate();
    // The date `text` reads as: a whole date, the lowest date of a box that may be empty for
    // a blank text; none for a refused text.
    std::optional<QDate> readText(const QString& text) const;
    void tellRefusal();
    // Ends the refused state once the box shows its own date again (mended, or set by code).
    void forgetRefusalIfMended();
    // The text the box shows for its date.
    QString ownText() const;

    bool edited_ = false; // the text was typed into since it was last read
    QString typed_;       // characters typed since the clerk last moved
    QDate beforeTyping_;  // the box's date when that typing began
    QString refusedText_; // the refused typed date the box keeps showing; empty when none
};

} // namespace vadu::framework
