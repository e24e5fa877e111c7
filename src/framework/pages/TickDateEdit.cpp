#include "framework/pages/TickDateEdit.h"

#include "framework/Clock.h"
#include "framework/report/ReportCaller.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

namespace vadu::framework {

TickDateEdit::TickDateEdit(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), edit_(new QDateEdit(this)) {
    registerTickDateEditValue();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit_->setCalendarPopup(true);
    edit_->setDate(Clock::today());
    edit_->setEnabled(false);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    connect(check_, &QCheckBox::toggled, edit_, &QDateEdit::setEnabled);
    setFocusProxy(edit_);
}

bool TickDateEdit::isTicked() const {
    return check_->isChecked();
}

void TickDateEdit::setTicked(bool ticked) {
    check_->setChecked(ticked);
}

QDate TickDateEdit::date() const {
    return edit_->date();
}

void TickDateEdit::setDate(const QDate& date) {
    edit_->setDate(date);
}

std::optional<QDate> TickDateEdit::value() const {
    if (!isTicked())
        return std::nullopt;
    return date();
}

QString TickDateEdit::controlValue() const {
    return isTicked() ? date().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("*");
}

void registerTickDateEditValue() {
    static const bool done = [] {
        report::registerControlValueResolver(
            QString::fromLatin1(TickDateEdit::staticMetaObject.className()),
            [](QWidget* w) { return static_cast<TickDateEdit*>(w)->controlValue(); });
        return true;
    }();
    (void)done;
}

} // namespace vadu::framework
