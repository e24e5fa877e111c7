#include "framework/report/ControlValueResolvers.h"

#include "framework/pages/DateFilter.h"
#include "framework/pages/TickDateEdit.h"
#include "framework/report/ReportCaller.h"

namespace vadu::report {

namespace {

QString dateFilterValue(QWidget* control) {
    const auto* filter = static_cast<const framework::DateFilter*>(control);
    return filter->isTicked() ? filter->date().toString(QStringLiteral("yyyy-MM-dd"))
                              : QStringLiteral("*");
}

} // namespace

void registerControlValueResolvers() {
    for (const QMetaObject* kind :
         {&framework::DateFilter::staticMetaObject, &framework::TickDateEdit::staticMetaObject})
        registerControlValueResolver(QString::fromLatin1(kind->className()), dateFilterValue);
}

} // namespace vadu::report
