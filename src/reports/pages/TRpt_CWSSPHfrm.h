#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

// "财务试算平衡": the trial balance of the checkouts of the range: what settled them (debit)
// beside what was sold (credit), each side summed in the footer.
class TRpt_CWSSPHfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_CWSSPHfrm(QWidget* parent = nullptr);

    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
