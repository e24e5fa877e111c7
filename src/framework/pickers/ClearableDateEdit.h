#pragma once

#include "framework/pickers/EntryDateEdit.h"

#include <QDate>
#include <QWidget>

class QToolButton;

namespace vadu::framework {

// A date box that may be empty: the date edit with a calendar, a "今天" button that puts the
// program clock's date into it and a "清除" button that empties it. date() is invalid while
// it is empty (the box then shows nothing), so a check for a missing date can see it.
class ClearableDateEdit : public QWidget {
    Q_OBJECT

public:
    explicit ClearableDateEdit(QWidget* parent = nullptr);

    QDate date() const;
    // An invalid date empties the box.
    void setDate(const QDate& date);
    void clear() { setDate({}); }
    // The date as shown ("yyyy-MM-dd"), empty while the box is empty.
    QString text() const;

    EntryDateEdit* dateEdit() const { return edit_; }
    QToolButton* todayButton() const { return today_; }
    QToolButton* clearButton() const { return clear_; }

private:
    EntryDateEdit* edit_;
    QToolButton* today_;
    QToolButton* clear_;
};

} // namespace vadu::framework
