#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

// "营业对比分析": the net takings per item, one column per day of the range (at most 31).
class TRpt_YYDBFXfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_YYDBFXfrm(QWidget* parent = nullptr);

    framework::DataGrid* grid = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
