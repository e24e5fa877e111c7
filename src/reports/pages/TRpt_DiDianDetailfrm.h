#pragma once

#include "reports/pages/ResourceFilters.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

struct VisitFilter;

// "会员抵店明细": the member visits (bills with a card, not cancelled) with the wristband,
// locker and venue they used, the latest entry first. The query panel is hidden only once the
// rows came; a double-click on the grid hides it too.
class TRpt_DiDianDetailfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_DiDianDetailfrm(QWidget* parent = nullptr);

    framework::TickDateEdit* edtBegin = nullptr; // edtRptBegDate
    framework::TickDateEdit* edtEnd = nullptr;   // edtRptEndDate
    RadioGroup* grpMemType = nullptr;
    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtKeRenName = nullptr;
    CodePair edtDJYH;
    CodePair edtCardType;
    ResourceFilters places;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    // The filters as they stand on the query panel.
    VisitFilter filter() const;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
