#pragma once

#include "framework/report/ReportDataSet.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace vadu::report {

// A calling screen may offer its report datasets directly by implementing this.
class ReportDataProvider {
public:
    virtual ~ReportDataProvider() = default;
    virtual ReportDataSets reportDataSets() const = 0;
};

// A dataset held by a screen as a child object, offered under its report name.
class ReportDataSetObject;

// Turns one child object of a calling screen into an offered dataset, or null when the object
// is not an open query with a report name. The dataset layer registers the adapter for its
// queries, so this library needs nothing of it. `componentName` is "frxDataSet" + the object's
// index among all the screen's objects.
using DataSetAdapter =
    std::function<ReportDataSetPtr(QObject* object, const QString& componentName)>;
void registerDataSetAdapter(DataSetAdapter adapter);

// The datasets a calling screen offers to its templates: its own list when it is a
// ReportDataProvider, otherwise every child object (in creation order, depth first) that an
// adapter turns into a dataset.
ReportDataSets collectReportDataSets(QObject* caller);

// GetControlValue: the current value of the control of that name (letter case ignored) on the
// calling screen, as text: a date edit gives "yyyy-MM-dd" (or "*" when it is an optional date
// that is switched off), a line edit its text, a label its text; any other control, or no
// control of that name, an empty text. A control of a class derived from one of these is read
// as the nearest of them. Further classes are added with registerControlValueResolver (by class
// name, which covers the classes derived from it); the framework's date filters are added at
// program start (ControlValueResolvers.h).
QString ResolveControlValue(QWidget* caller, const QString& controlName);
using ControlResolver = std::function<QString(QWidget* control)>;
void registerControlValueResolver(const QString& className, ControlResolver resolver);

} // namespace vadu::report
