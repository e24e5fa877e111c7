#include "framework/pages/DateFilter.h"

#include "framework/Clock.h"
#include "framework/pickers/EntryDateEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace vadu::framework {

DateFilter::DateFilter(const QString& label, QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(label, this)), edit_(new EntryDateEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The box shows yyyy-MM-dd with a calendar already (EntryDateEdit).
    edit_->setDate(Clock::today());
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
}

bool DateFilter::isTicked() const {
    return check_->isChecked();
}

void DateFilter::setTicked(bool ticked) {
    check_->setChecked(ticked);
}

QDate DateFilter::date() const {
    return edit_->date(); // never a refused text's earlier date
}

void DateFilter::setDate(const QDate& date) {
    edit_->setDate(date);
}

std::optional<QDate> DateFilter::value() const {
    if (!check_->isChecked())
        return std::nullopt;
    return date();
}

} // namespace vadu::framework
