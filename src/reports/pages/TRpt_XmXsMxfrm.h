#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "项目销售明细": the bill lines not cancelled summed per item and unit: quantity, amount at
// list price, gifts, discounts, price changes and the amount due.
class TRpt_XmXsMxfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_XmXsMxfrm(QWidget* parent = nullptr);

    framework::TickDateEdit* edtOneBegDate = nullptr;
    framework::TickDateEdit* edtOneEndDate = nullptr;
    framework::TickDateEdit* edtTwoBegDate = nullptr;
    framework::TickDateEdit* edtTwoEndDate = nullptr;
    framework::TickDateEdit* edtThreeBegDate = nullptr;
    framework::TickDateEdit* edtThreeEndDate = nullptr;
    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtMemberName = nullptr;
    QLineEdit* edtKDDH = nullptr;
    QLineEdit* edtCZSB = nullptr;
    RadioGroup* grpMemType = nullptr;
    CodePair edtDJYH;
    CodePair edtXSY;
    CodePair edtCardType;
    CodePair edtItem;
    CodePair edtSPH;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
