#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

// "营业收入报表": the takings per item over the checkout days, optionally of one checkout
// shift and one checkout user.
class TRpt_RYYSRfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_RYYSRfrm(QWidget* parent = nullptr);

    CodePair edtJZBC; // 结账班次
    CodePair edtJZYH; // 结账用户
    framework::DataGrid* grid = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
