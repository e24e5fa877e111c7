#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

// "收银交班报表": what a cashier hands over: the takings of a day, optionally of one shift and
// one checkout user (upper grid), and the money taken per payment type (qryDetail, "结账方式").
class TRpt_SYJBfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_SYJBfrm(QWidget* parent = nullptr);

    CodePair edtJZBC; // 班次
    CodePair edtJZYH; // 用户
    framework::DataSet* qryDetail = nullptr;
    framework::DataGrid* grid = nullptr;
    framework::DataGrid* detailGrid = nullptr;
    framework::GridFooter* detailFooter = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
