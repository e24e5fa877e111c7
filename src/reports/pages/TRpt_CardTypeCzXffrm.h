#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class BandedHeader;
class GridFooter;
} // namespace vadu::framework

namespace vadu::reports {

// "卡类型充值消费": per card type the money of the period split between the cards issued in it
// (新卡) and the older cards (旧卡), with the totals of both (合计); two-row banded header.
class TRpt_CardTypeCzXffrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_CardTypeCzXffrm(QWidget* parent = nullptr);

    CodePair edtCardType;
    RadioGroup* grpMemType = nullptr;
    framework::DataGrid* grid = nullptr;
    framework::BandedHeader* bands = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;
};

} // namespace vadu::reports
