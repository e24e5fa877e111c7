#pragma once

#include "framework/routines/TypedDate.h"

#include <QDate>
#include <QLineEdit>
#include <optional>

class QCalendarWidget;

namespace vadu::framework {

// The program's date box: a text box with a calendar button, for dates that are typed as often
// as picked, also over a field that may be empty (setSpecialValueText: the lowest date stands
// for "none" and shows an empty text).
// - The box's text is its value. Keys, a paste (Ctrl+V or the menu), a drop and an input
//   method change the text as in any text box; nothing in the box completes, corrects or
//   puts back a part of it. The text is read once the clerk is done with it (the box left,
//   Tab, Enter, a save: refuseKeptText, takeTypedInput) by the one reading of typed dates
//   (TypedDate.h): a whole date is taken, any other text is refused with its message and
//   kept, marked, with the caret at its end, until it is mended. While it is kept, the box
//   reads no date (enteredDate() is empty) whatever happens to it meanwhile (left, or hidden
//   with its page and shown again). A save meanwhile is refused (hasRefusedText(),
//   refuseKeptText(); the date binding and commitOpenEditors ask it), and so are Enter and
//   Tab in the box.
// - A whole date typed in one go ("2027-01-13", "2027-1-5", "20270113") over the box's own
//   date is read as typed wherever the cursor stood, so a part selected beforehand never
//   garbles it; a whole one is taken at once, and one no calendar has ("2026-13-45") is
//   refused at once, kept as typed. Characters typed with it ("12027-01-13", "a2027-01-13")
//   or before it by the clerk belong to the text: it is then read as it stands, and refused.
// - A date dropped onto the box, or typed into it, is read at the latest when a save takes
//   what was typed on its form (takeTypedInput), whether the box has the focus or not.
// - A box that shows only some parts of a date ("yyyy-MM" for a month, "MM-dd" for a
//   birthday bound) reads its text by the same table with the parts it shows.
// - Emptying the text of a box that may be empty leaves it blank (no date).
// - Typing into the open calendar goes to the box as typed there.
// - Alt+Down, F4 and the button open the calendar; the calendar of a blank box opens at
//   today's month (a shown date opens at its own).
class EntryDateEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)

public:
    explicit EntryDateEdit(QWidget* parent = nullptr);
    explicit EntryDateEdit(const QDate& date, QWidget* parent = nullptr);

    // The parts the box shows: "yyyy-MM-dd" (the default), "yyyy-MM" or "MM-dd".
    QString displayFormat() const { return format_; }
    void setDisplayFormat(const QString& format);
    QDate minimumDate() const { return minimum_; }
    void setMinimumDate(const QDate& date);
    QDate maximumDate() const { return maximum_; }
    void setMaximumDate(const QDate& date);
    void setDateRange(const QDate& minimum, const QDate& maximum);
    // A non-empty text makes the lowest date stand for "no date", shown as an empty text.
    QString specialValueText() const { return specialValueText_; }
    void setSpecialValueText(const QString& text);
    // Every box has its calendar; kept for the callers that ask for one.
    void setCalendarPopup(bool) {}
    bool calendarPopup() const { return true; }
    // The calendar the box opens (made when first asked for).
    QCalendarWidget* calendarWidget();

    // Whether the box shows no date.
    bool isBlank() const;
    // Opens the calendar under the box (nothing while it is read-only or disabled).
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
    // refused.
    std::optional<QDate> enteredDate() const;
    // The date the box holds, or the one its typed text reads as. Reading it while the text
    // is refused is a fault of the caller (asserted; it answers no date, never the one held
    // before the typing): screens read enteredDate(), or pass takeTypedInput() first.
    QDate date() const;

public slots:
    // Shows `date` (bounded by the box's range; an invalid date changes nothing) and ends a
    // refusal the box kept.
    void setDate(const QDate& date);

signals:
    // The date the box holds changed: set by code, picked, or typed and read.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes a date picked in the calendar.
    void pick(const QDate& date);
    // Takes the whole date the characters typed so far are, if they are one; one no calendar
    // has is refused and kept.
    void takeTypedDate();
    // The characters typed in one go when they are a whole date and nothing else, and what
    // they do not replace is the box's own date; empty otherwise. `whole`: nothing more can
    // belong to the date.
    QString typedWholeDate(bool* whole = nullptr) const;
    // The text a reading takes: the whole date typed in one go, else the text as it stands.
    QString textToRead() const;
    // The date `text` reads as: a whole date in the box's range, the lowest date of a box
    // that may be empty for an empty text; none for a refused text.
    std::optional<QDate> readText(const QString& text) const;
    void tellRefusal();
    // Takes the refusal's mark away once the text reads as a date again.
    void forgetRefusalIfMended();
    // Shows the text of the box's date.
    void showOwnText();
    // The text the box shows for its date.
    QString ownText() const;

    QString format_ = QStringLiteral("yyyy-MM-dd");
    QDate minimum_{1752, 9, 14};
    QDate maximum_{9999, 12, 31};
    QString specialValueText_;
    QDate date_{2000, 1, 1};      // the date the box holds
    QString typed_;               // characters typed since the clerk last moved
    bool runOverOwnText_ = false; // typed_ began over the box's own date, or over nothing
    bool edited_ = false;         // the clerk changed the text since it was last read
    bool keying_ = false;         // a key of the clerk's is changing the text
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace vadu::framework
