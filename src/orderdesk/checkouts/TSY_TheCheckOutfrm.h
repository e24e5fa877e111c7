#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QGroupBox;

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

class CheckedOutQueryPanel;

// "反结账": the checkouts with the bill each was opened on, and for the selected one its
// lines, its payment rows and the deposits it closed. Its one action, "反结账", refuses shop
// sales ("超市销售不允许反结账!") and otherwise only re-reads the business date: it reverses
// nothing and writes nothing.
class TSY_TheCheckOutfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_TheCheckOutfrm(QWidget* parent = nullptr);

    framework::DataGrid* DataGridDBTableView2;
    framework::GridFooter* footer;
    framework::DataSet* qryOrderDetail;
    framework::DataSet* qryCheckOrderDetail;
    framework::DataSet* qryCheckYaJin;
    framework::DataGrid* gridOrderDetail;
    framework::DataGrid* gridCheckOrderDetail;
    framework::DataGrid* gridCheckYaJin;
    framework::GridFooter* footerPayments;
    framework::GridFooter* footerDeposits;
    QGroupBox* boxCheckYaJin;
    CheckedOutQueryPanel* queryPanel;

    void readQuery(const TakenCriteria& criteria) override;
    void MainDataAfterScroll();

protected:
    // 反审 (反结账): refused for a shop sale; otherwise it only reads the business date.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    // Esc and Enter do nothing special on this page.
    void keyPressEvent(QKeyEvent* event) override;
    void closeByEscape() override {}

private:
    bool openDetail(framework::DataSet* detail, const QString& param, const QString& vouCode);
    QMetaObject::Connection scroll_;
};

} // namespace vadu::orderdesk
