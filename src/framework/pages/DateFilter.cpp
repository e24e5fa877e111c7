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
    // A refused text reads as no date, in every build: never as the date the box held before
    // the typing. The query's run tells the refusal before it reads (TBasePage_frm::runQuery);
    // a reader that went past it binds no date, which no row matches.
    return edit_->enteredDate().value_or(QDate());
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
