#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class BandedHeader;
}

namespace vadu::reports {

// "营业决策分析": per item the day, month and year to date against the same periods of the year
// before, with the year's growth rate; two-row header with the bands 本年度 and 上年度.
class TRpt_YYJCFXfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_YYJCFXfrm(QWidget* parent = nullptr);

    framework::DataGrid* grid = nullptr;
    framework::BandedHeader* bands = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
