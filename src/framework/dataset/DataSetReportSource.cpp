/*
 * Adapts a DataSet to the report engine's row-and-field interface, with report field i reading
 * dataset field `visible_[i]`. The constructor first fetches all rows, so `rowCount` covers the
 * whole query, and it fixes the field list once. `registerDataSetReportAdapter` installs, at most
 * once, a factory that wraps an object only when it is an active DataSet with both a report name
 * and an object name.
 */
#include "framework/dataset/DataSetReportSource.h"

#include "framework/report/ReportCaller.h"

#include <mutex>

namespace vadu::framework {

DataSetReportSource::DataSetReportSource(DataSet* dataSet, QString componentName)
    : dataSet_(dataSet), name_(std::move(componentName)) {
    dataSet->fetchAll();
    // Captured once: fields shown or hidden later do not change the report's fields.
    visible_ = dataSet->visibleFields();
}

QString DataSetReportSource::userName() const {
    return dataSet_ ? dataSet_->reportName() : QString();
}

QList<report::ReportField> DataSetReportSource::fields() const {
    QList<report::ReportField> list;
    if (!dataSet_)
        return list;
    for (int i : visible_)
        list.push_back({dataSet_->field(i).name(), dataSet_->field(i).displayLabel(),
                        dataSet_->field(i).kind()});
    return list;
}

int DataSetReportSource::rowCount() const {
    return dataSet_ ? dataSet_->rowCount() : 0;
}

QVariant DataSetReportSource::value(int row, int field) const {
    // A field outside the list, or a destroyed dataset, gives a null value.
    if (!dataSet_ || field < 0 || field >= int(visible_.size()))
        return {};
    return dataSet_->valueAt(row, visible_[size_t(field)]);
}

std::optional<db::ColumnKind> DataSetReportSource::fieldKind(int field) const {
    if (!dataSet_ || field < 0 || field >= int(visible_.size()))
        return std::nullopt;
    return dataSet_->field(visible_[size_t(field)]).kind();
}

void registerDataSetReportAdapter() {
    // `call_once` installs one adapter however many times this is called, from any thread.
    static std::once_flag once;
    std::call_once(once, [] {
        report::registerDataSetAdapter(
            [](QObject* object, const QString& componentName) -> report::ReportDataSetPtr {
                auto* ds = qobject_cast<DataSet*>(object);
                if (!ds || ds->reportName().isEmpty() || ds->objectName().isEmpty() ||
                    !ds->isActive())
                    return nullptr;
                return std::make_shared<DataSetReportSource>(ds, componentName);
            });
    });
}

} // namespace vadu::framework
