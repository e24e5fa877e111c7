#pragma once

#include "framework/report/ReportDataSet.h"

#include <QObject>

namespace vadu::report {

// Holds a dataset as a child object of a screen, so the report runner finds it among the
// screen's objects like a query. The dataset's report name is its own user name.
class ReportDataSetObject : public QObject {
    Q_OBJECT

public:
    ReportDataSetObject(std::shared_ptr<ReportDataSet> data, QObject* parent)
        : QObject(parent), data_(std::move(data)) {}
    std::shared_ptr<ReportDataSet> data() const { return data_; }

private:
    std::shared_ptr<ReportDataSet> data_;
};

} // namespace vadu::report
