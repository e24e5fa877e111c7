#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "reports/analysis/CardTypeAnalysis.h"

class QButtonGroup;
namespace vadu::framework {
class EntryDateEdit;
}
class QLineEdit;

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

class AnalysisBody;

// 卡类型分类分析: the card types compared by the cards registered (balance or count), the
// recharges or the spending (amount or count) over a date range, with the average, the
// share of the charted column, a pie chart and the cards or ledger rows of the selected card
// type below. A double-click on the list opens the member detail of the row's card.
class TRpt_CardTypeFLFXfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TRpt_CardTypeFLFXfrm(QWidget* parent = nullptr);

    framework::DataSet* qryTJFX;
    AnalysisBody* analysis;
    framework::GridFooter* groupSums; // sums of Number and Money under the grouping grid
    framework::EntryDateEdit* edtRptBegDate;
    framework::EntryDateEdit* edtRptEndDate;
    QLineEdit* edtCardType;
    QLineEdit* edtCardTypeM;
    QButtonGroup* grpMemType;
    QButtonGroup* RGQuery;
    double ChartTotal = 0;

    void readQuery(const TakenCriteria& criteria) override;
    void qryTJFXAfterScroll();
    void edtCardTypeButtonClick();
    void DataGridDBTableView2DblClick();

protected:
    void FormShow() override;

private:
    // The run as the controls stand now.
    CardTypeRun currentRun() const;
    CardTypeRun run_;
    WhereText where_;
    bool attached_ = true;
};

} // namespace vadu::reports
