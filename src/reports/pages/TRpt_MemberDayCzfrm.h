#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "充值收入汇总": the card recharges summed per ledger day: amount charged, gift part, money
// received, membership fees and money received with the fees.
class TRpt_MemberDayCzfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_MemberDayCzfrm(QWidget* parent = nullptr);

    framework::TickDateEdit* edtBegin = nullptr; // edtRptBegDate
    framework::TickDateEdit* edtEnd = nullptr;   // edtRptEndDate
    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtMemberName = nullptr;
    RadioGroup* grpMemType = nullptr;
    CodePair edtDJYH;
    CodePair edtXSY;
    CodePair edtCardType;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
