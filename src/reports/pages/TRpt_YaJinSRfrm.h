#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "押金收入明细": the deposits taken on open bills (upper grid) and the payment lines of the
// current deposit (qryDetail, "押金付款方式").
class TRpt_YaJinSRfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_YaJinSRfrm(QWidget* parent = nullptr);

    framework::TickDateEdit* edtRptBeg = nullptr; // edtRptBegDate
    framework::TickDateEdit* edtRptEnd = nullptr; // edtRptEndDate
    framework::TickDateEdit* edtTwoBegDate = nullptr;
    framework::TickDateEdit* edtTwoEndDate = nullptr;
    QLineEdit* edtYJDH = nullptr;
    QLineEdit* edtKDDH = nullptr;
    CodePair edtBanCi;
    CodePair edtYH;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;
    framework::DataSet* qryDetail = nullptr;
    framework::DataGrid* detailGrid = nullptr;
    framework::GridFooter* detailFooter = nullptr;

    void readQuery(const TakenCriteria& criteria) override;

private:
    void MainDataAfterScroll();
};

} // namespace vadu::reports
