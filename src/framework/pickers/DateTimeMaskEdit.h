#pragma once

#include <QLineEdit>

namespace vadu::framework {

// A line edit for a date and time of day to the minute under the mask "yyyy-MM-dd HH:mm".
// - A full date and time typed in one go ("2024-12-31 23:30", "2024/12/31 9:05",
//   "202412312330") is taken whole wherever the cursor stood: a mask alone would put each
//   character at the cursor and garble it into another moment.
// - One no calendar or clock has ("2024-13-01 10:00") is kept as typed, marked, and said so;
//   the mark goes once the text is a valid moment again. The text is what a save reads, so
//   a save refuses it as it refuses any text that is no moment.
// The refusal of a typed moment no calendar or clock has:
// "[2024-13-01 10:00]不是有效的时间,请重新输入!".
QString refusedMomentText(const QString& typed);

class DateTimeMaskEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DateTimeMaskEdit(QWidget* parent = nullptr);

    // The moment the text shows, to the minute; invalid when it shows none.
    QDateTime moment() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Takes the full date and time the typed characters end with, if they end with one.
    void takeTypedMoment();

    QString typed_; // digits and separators typed since the operator last moved
};

} // namespace vadu::framework
