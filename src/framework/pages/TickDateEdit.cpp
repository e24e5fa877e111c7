#include "framework/pages/TickDateEdit.h"

#include "framework/report/ReportCaller.h"

#include <QCheckBox>
#include <QDateEdit>

namespace vadu::framework {

TickDateEdit::TickDateEdit(QWidget* parent) : DateFilter(QString(), parent) {
    registerTickDateEditValue();
    dateEdit()->setEnabled(false);
    connect(checkBox(), &QCheckBox::toggled, dateEdit(), &QDateEdit::setEnabled);
    setFocusProxy(dateEdit());
}

QString controlValueOf(const DateFilter& filter) {
    return filter.isTicked() ? filter.date().toString(QStringLiteral("yyyy-MM-dd"))
                             : QStringLiteral("*");
}

void registerTickDateEditValue() {
    static const bool done = [] {
        const auto resolve = [](QWidget* w) {
            return controlValueOf(*static_cast<DateFilter*>(w));
        };
        report::registerControlValueResolver(
            QString::fromLatin1(TickDateEdit::staticMetaObject.className()), resolve);
        report::registerControlValueResolver(
            QString::fromLatin1(DateFilter::staticMetaObject.className()), resolve);
        return true;
    }();
    (void)done;
}

} // namespace vadu::framework
