#pragma once

#include "framework/routines/TypedDate.h"

#include <QLineEdit>

namespace vadu::framework {

// A text box for a date and a time of day, read by the one reading of typed dates
// (readTypedDateTime): a date of its table ("2024-12-31", "2024-12-1", "20241231"), a space,
// then "HH:mm" or "HH:mm:ss"; blanks around it are not looked at. Its owner refuses any other
// text in its own words when it reads the box.
// - The text is what the clerk typed, pasted or dropped: the box never rewrites it, never
//   completes a part of it and never drops a character of it ("2024/12/31 23:30",
//   "2024-12-31 9:05" and "12024-12-31 23:30" stay as they are and read as no moment).
// - A whole date and time of the table typed in one go over the text the box was given (or
//   over nothing) is taken as typed wherever the cursor stood, so a part of the old moment
//   the cursor stood in never garbles it. One no calendar or clock has ("2024-13-01 10:00")
//   is kept as typed and marked; the mark goes once the text reads as a moment again.
// A grid cell edited with it hands what it holds to the row as text, for the row's own check.
class MomentEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MomentEdit(QWidget* parent = nullptr);

    // The moment the text names; invalid when it names none.
    QDateTime moment() const;
    // Whether the box shows a text that is no moment (an empty text is none and no refusal).
    bool hasRefusedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A whole moment typed in one go that is none: nothing is said here.
    virtual void sayRefusedMoment(const QString& typed);

private:
    // Takes the characters typed in one go as the whole text when they are a whole date and
    // time of the table.
    void takeTypedMoment();

    QString typed_;                 // characters typed since the clerk last moved
    bool edited_ = false;           // the clerk changed the text since it was last set
    bool runOverGivenText_ = false; // typed_ began over the text the box was given, or nothing
};

// The program's date-time box and date-time cell editor: a MomentEdit that says
// refusedMomentText for a whole moment no calendar or clock has. A save refuses its text as it
// refuses any text that is no moment; a grid cell edited with it refuses the text and writes
// nothing.
class DateTimeMaskEdit : public MomentEdit {
    Q_OBJECT

public:
    explicit DateTimeMaskEdit(QWidget* parent = nullptr);

protected:
    void sayRefusedMoment(const QString& typed) override;
};

} // namespace vadu::framework
