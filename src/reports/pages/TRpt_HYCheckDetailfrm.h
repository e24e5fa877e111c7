#pragma once

#include "reports/pages/ResourceFilters.h"

class QWidget;

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

struct MemberCheckoutFilter;

// "会员结账单据": the completed checkouts paid at least in part from a stored-value card, and
// under them the current checkout's bill lines, payment rows and the deposits taken on its
// bill (their grid only while there are some). Checkouts of merged parties are drawn pale
// blue, card payment rows red on the tooltip colour. Enter does not move the focus here, and
// the query panel is hidden only once the rows came. Its queries have no report names.
class TRpt_HYCheckDetailfrm : public ReportPage {
    Q_OBJECT

public:
    explicit TRpt_HYCheckDetailfrm(QWidget* parent = nullptr);

    RadioGroup* grpMemType = nullptr;
    CodePair edtCardType;
    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtKeRenName = nullptr;
    framework::TickDateEdit* edtStartDate = nullptr;
    framework::TickDateEdit* edtEndDate = nullptr;
    CodePair edtDJYH;
    ResourceFilters places;

    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;
    framework::DataSet* qryOrderDetail = nullptr;
    framework::DataSet* qryCheckOrderDetail = nullptr;
    framework::DataSet* qryCheckYaJin = nullptr;
    framework::DataGrid* orderGrid = nullptr;
    framework::DataGrid* paymentGrid = nullptr;
    framework::DataGrid* depositGrid = nullptr;
    framework::GridFooter* orderFooter = nullptr;
    framework::GridFooter* paymentFooter = nullptr;
    framework::GridFooter* depositFooter = nullptr;
    QWidget* depositPanel = nullptr; // the deposit grid with its footer

    // The filters as they stand on the query panel.
    MemberCheckoutFilter filter() const;

    void readQuery(const TakenCriteria& criteria) override;

protected:
    // Keys are handled as on any page, except that Enter does not move to the next field.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MainDataAfterScroll();
};

} // namespace vadu::reports
