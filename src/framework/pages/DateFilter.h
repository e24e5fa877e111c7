#pragma once

#include "framework/pickers/EntryDateEdit.h"

#include <QDate>
#include <QWidget>
#include <optional>

class QCheckBox;

namespace vadu::framework {

// A date filter of a query panel: a tick box with the filter's label and a date editor
// ("yyyy-MM-dd", calendar pop-up). The filter counts only while its box is ticked: value()
// is empty while the box is clear, whatever date the editor shows.
class DateFilter : public QWidget {
    Q_OBJECT

public:
    explicit DateFilter(const QString& label, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return check_; }
    EntryDateEdit* dateEdit() const { return edit_; }

    bool isTicked() const;
    void setTicked(bool ticked);
    // The date typed or picked; an invalid date while the box keeps a refused text.
    QDate date() const;
    void setDate(const QDate& date);
    // The date when the box is ticked (invalid while its text is refused), nothing otherwise.
    std::optional<QDate> value() const;

private:
    QCheckBox* check_;
    EntryDateEdit* edit_;
};

} // namespace vadu::framework
