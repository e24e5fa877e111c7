#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "卡类型三率报表": per card type the members at the start and end of the period, the new,
// renewed, dormant and lost members and the renewal, dormancy and loss rates.
class TRpt_CardTypeSLBBfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_CardTypeSLBBfrm(QWidget* parent = nullptr);

    CodePair edtCardType;
    RadioGroup* grpMemType = nullptr;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
