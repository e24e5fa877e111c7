#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/report/ReportDataSet.h"

#include <QPointer>

namespace vadu::framework {

// A DataSet as the report engine reads it: its visible fields under their display labels
// and all its rows (waiting for those still arriving). A screen offers a dataset to its report
// templates by giving it a report name; the runner finds it among the screen's child objects.
class DataSetReportSource : public report::ReportDataSet {
public:
    DataSetReportSource(DataSet* dataSet, QString componentName);

    QString name() const override { return name_; }
    QString userName() const override;
    QList<report::ReportField> fields() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;
    std::optional<db::ColumnKind> fieldKind(int field) const override;

private:
    QPointer<DataSet> dataSet_;
    QString name_;
    std::vector<int> visible_; // dataset field index per report field
};

// Lets the report runner take every DataSet with a report name from a calling screen (done
// once, when the first DataSet is created).
void registerDataSetReportAdapter();

} // namespace vadu::framework
