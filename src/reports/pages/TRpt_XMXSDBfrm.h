#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

// "项目销售对比": item sales per day by quantity, amount or amount after discount (grpType), one
// column per day with its sum in the footer. Its templates find the rows under "营业汇总报表".
class TRpt_XMXSDBfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_XMXSDBfrm(QWidget* parent = nullptr);

    RadioGroup* grpType = nullptr;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
