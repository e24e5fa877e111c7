#pragma once

#include "reports/ReportPage.h"
#include "reports/procedures/MemberCardReports.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// "会员消费月报": per member the balance before the period, the period's recharges, gifts and
// transfers, the spending of every day (at most 31) and the closing balance, with footer sums.
// The rows of the first cards show at once; the rest are read right after and added below them,
// the footer sums following.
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

    void readQuery(const TakenCriteria& criteria) override;

    // The cards whose rows show before the rest are read (0: every row at once).
    void setFirstCards(int cards) { firstCards_ = cards; }
    // Whether rows of the last run are still to come.
    bool isReadingRest() const { return restPending_; }

private:
    void readRest(quint64 run, const QDate& begin, const QDate& end, const MemberFilter& filter,
                  const QString& afterCard);

    int firstCards_ = 100;
    quint64 run_ = 0;
    bool restPending_ = false;
};

} // namespace vadu::reports
