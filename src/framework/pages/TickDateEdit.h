#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

class QCheckBox;
class QDateEdit;

namespace vadu::framework {

// A date picker with a tick box in front ("yyyy-MM-dd", calendar pop-up): the picker of an
// optional date filter, which takes part only while ticked. Report templates read it with
// GetControlValue by the picker's object name: the date as "yyyy-MM-dd", or "*" unticked.
class TickDateEdit : public QWidget {
    Q_OBJECT

public:
    explicit TickDateEdit(QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return check_; }
    QDateEdit* dateEdit() const { return edit_; }

    bool isTicked() const;
    void setTicked(bool ticked);
    QDate date() const;
    void setDate(const QDate& date);
    // The date while ticked, nothing otherwise.
    std::optional<QDate> value() const;
    // What GetControlValue gives for it.
    QString controlValue() const;

private:
    QCheckBox* check_;
    QDateEdit* edit_;
};

// Makes GetControlValue read tick-box pickers (done by the first picker made; idempotent).
void registerTickDateEditValue();

} // namespace vadu::framework
