#pragma once

#include "framework/routines/TypedDate.h"

#include <QLineEdit>

namespace vadu::framework {

// A line edit for a date and time of day to the minute ("yyyy-MM-dd HH:mm") whose owner
// refuses what is no moment in its own words when it reads the text:
// - A full date and time typed in one go ("2024-12-31 23:30", "2024/12/31 9:05",
//   "202412312330") is taken whole wherever the cursor stood.
// - One no calendar or clock has ("2024-13-01 10:00") is kept as typed and marked; the mark
//   goes once the text is a valid moment again.
// A grid cell edited with it hands what it holds to the row as text, for the row's own check.
class MomentEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MomentEdit(QWidget* parent = nullptr);

    // The moment the text shows, to the minute; invalid when it shows none.
    QDateTime moment() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A full moment typed in one go is none: nothing is said here.
    virtual void sayRefusedMoment(const QString& typed);

private:
    // Takes the full date and time the typed characters end with, if they end with one.
    void takeTypedMoment();

    QString typed_; // digits and separators typed since the operator last moved
};

// The program's date-time box: a MomentEdit under the mask "yyyy-MM-dd HH:mm" (a mask alone
// would put each character typed at the cursor and garble a moment typed whole) that says
// refusedMomentText for a moment no calendar or clock has. A save refuses its text as it
// refuses any text that is no moment; a grid cell edited with it refuses the moment and
// writes nothing.
class DateTimeMaskEdit : public MomentEdit {
    Q_OBJECT

public:
    explicit DateTimeMaskEdit(QWidget* parent = nullptr);

protected:
    void sayRefusedMoment(const QString& typed) override;
};

} // namespace vadu::framework
