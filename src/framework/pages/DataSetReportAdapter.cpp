/*
 * Registers, once per process, a report adapter that turns an active DataSet with a report name
 * into a ReportDataSet. The data object copies the visible fields' names and labels and every
 * row's values when it is built. The report then reads a fixed snapshot, indexed by visible-field
 * position rather than by dataset column.
 */
#include "framework/pages/DataSetReportAdapter.h"

#include "framework/dataset/DataSet.h"
#include "framework/report/ReportCaller.h"

#include <QPointer>
#include <mutex>

namespace vadu::framework {

namespace {

// A snapshot of the visible fields of a dataset's rows, taken when the report starts.
class DataSetReportData : public report::ReportDataSet {
public:
    DataSetReportData(const DataSet& ds, QString name) : name_(std::move(name)) {
        userName_ = ds.reportName();
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Field& f = ds.field(i);
            if (!f.isVisible())
                continue;
            fields_.append({f.name(), f.displayLabel()});
            // columns_ maps each report field to its dataset column; with field 1 hidden, report
            // field 1 reads dataset column 2.
            columns_.push_back(i);
        }
        rows_.reserve(size_t(ds.rowCount()));
        for (int r = 0; r < ds.rowCount(); ++r) {
            QVariantList row;
            row.reserve(int(columns_.size()));
            for (int c : columns_)
                row.append(ds.valueAt(r, c));
            rows_.push_back(std::move(row));
        }
    }
    QString name() const override { return name_; }
    QString userName() const override { return userName_; }
    QList<report::ReportField> fields() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int field) const override {
        // Rows or fields out of range answer an invalid QVariant instead of indexing past the
        // snapshot.
        if (row < 0 || row >= rowCount() || field < 0 || field >= fields_.size())
            return {};
        return rows_[size_t(row)].at(field);
    }

private:
    QString name_;
    QString userName_;
    QList<report::ReportField> fields_;
    std::vector<int> columns_;
    std::vector<QVariantList> rows_;
};

} // namespace

void registerDataSetReportAdapter() {
    // call_once registers the adapter a single time, even when called repeatedly or concurrently.
    static std::once_flag once;
    std::call_once(once, [] {
        report::registerDataSetAdapter(
            [](QObject* object, const QString& componentName) -> report::ReportDataSetPtr {
                const auto* ds = qobject_cast<const DataSet*>(object);
                // Objects that are not DataSets, that have no report name or that are inactive
                // answer nullptr.
                if (!ds || ds->reportName().isEmpty() || !ds->isActive())
                    return nullptr;
                return std::make_shared<DataSetReportData>(*ds, componentName);
            });
    });
}

} // namespace vadu::framework
