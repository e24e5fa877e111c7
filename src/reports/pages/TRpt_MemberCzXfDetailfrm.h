#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "充值消费明细": the rows of the card ledger, newest first; the fee and use columns shown only
// for the member kinds they matter to.
class TRpt_MemberCzXfDetailfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_MemberCzXfDetailfrm(QWidget* parent = nullptr);

    framework::TickDateEdit* edtBegin = nullptr; // edtRptBegDate
    framework::TickDateEdit* edtEnd = nullptr;   // edtRptEndDate
    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtMemberName = nullptr;
    QLineEdit* edtKDDH = nullptr;
    RadioGroup* grpMemType = nullptr;
    RadioGroup* grpBillType = nullptr;
    CodePair edtDJYH;
    CodePair edtXSY;
    CodePair edtCardType;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;

private:
    void showColumnsOfKind();
};

} // namespace vadu::reports
