#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "会员消费月报": per member the balance before the period, the period's recharges, gifts and
// transfers, the spending of every day (at most 31) and the closing balance, with footer sums.
class TRpt_MemberMonthXFfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_MemberMonthXFfrm(QWidget* parent = nullptr);

    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtMemberName = nullptr;
    CodePair edtCardType;
    RadioGroup* grpMemType = nullptr;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void actOKExecute() override;
};

} // namespace vadu::reports
