#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

// "营业汇总报表": per checkout day the amounts of the checkouts by kind and the money taken by
// payment type, with the row count and the column sums in the footer.
class TRpt_YYHZfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_YYHZfrm(QWidget* parent = nullptr);

    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
