#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QLineEdit;

namespace vadu::framework {
class DataGrid;
class DateFilter;
} // namespace vadu::framework

namespace vadu::members {

// "积分兑换": the points exchanges with their lines; 兑换 opens the exchange dialog. The
// records are never changed here.
class THY_JFDHfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit THY_JFDHfrm(QWidget* parent = nullptr);

    framework::DataSet* qryDetail;
    framework::DataGrid* DataGridDBTableView1;
    framework::DataGrid* DataGridDBTableView3;
    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    framework::DateFilter* edtvouBegDate;
    framework::DateFilter* edtvouEndDate;
    framework::DateFilter* edtshBegDate;
    framework::DateFilter* edtshEndDate;
    QLineEdit* edtDJYH;
    QLineEdit* edtDJYHM;
    QLineEdit* edtSHYH;
    QLineEdit* edtSHYHM;
    QLineEdit* edtMemberCode;
    QLineEdit* edtMemberName;

    void readQuery(const TakenCriteria& criteria) override;
    void actEditExecute() override;

protected:
    // 审核 (兑换) opens the redemption dialog; 删除 refuses an approved row.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    void openRedemption();
};

} // namespace vadu::members
