/*
 * Wraps EntryDateEdit with 今天 and 清除 buttons and stores an empty date as the edit's minimum date,
 * which its special value text shows as a blank. date() and text() turn that minimum back into an
 * invalid date and an empty string.
 */
#include "framework/pickers/ClearableDateEdit.h"

#include "framework/Clock.h"
#include "framework/pickers/EntryDateEdit.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vadu::framework {

namespace {
// The date edit's lowest date stands for "empty" and is shown as a blank.
const QDate kEmptyDate(1752, 9, 14);
} // namespace

ClearableDateEdit::ClearableDateEdit(QWidget* parent)
    : QWidget(parent), edit_(new EntryDateEdit(this)), today_(new QToolButton(this)),
      clear_(new QToolButton(this)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    edit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit_->setCalendarPopup(true);
    edit_->setMinimumDate(kEmptyDate);
    // This must not be empty, because EntryDateEdit treats its minimum as blank only while a
    // special value text is set.
    edit_->setSpecialValueText(QStringLiteral(" "));
    today_->setText(QStringLiteral("今天"));
    clear_->setText(QStringLiteral("清除"));
    line->addWidget(edit_, 1);
    line->addWidget(today_);
    line->addWidget(clear_);
    setFocusProxy(edit_);
    connect(today_, &QToolButton::clicked, this, [this] { setDate(Clock::today()); });
    connect(clear_, &QToolButton::clicked, this, [this] { clear(); });
    clear();
}

QDate ClearableDateEdit::date() const {
    const QDate d = edit_->date();
    return d == kEmptyDate ? QDate() : d;
}

void ClearableDateEdit::setDate(const QDate& date) {
    // Invalid dates, and any date at or before the minimum, are stored as the minimum, which means
    // empty.
    edit_->setDate(date.isValid() && date > kEmptyDate ? date : kEmptyDate);
}

QString ClearableDateEdit::text() const {
    const QDate d = date();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace vadu::framework
