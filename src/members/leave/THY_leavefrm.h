#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QButtonGroup;
namespace vadu::framework {
class EntryDateEdit;
}
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DateFilter;
} // namespace vadu::framework

namespace vadu::members {

// "会员请假": the leave requests of cards. A row is entered and corrected freely until it is
// approved; approval and its withdrawal go through pro_Memberlv. Approved rows are drawn red
// on the tooltip colour and can be neither edited nor deleted here.
class THY_leavefrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit THY_leavefrm(QWidget* parent = nullptr);

    framework::DataGrid* DataGridDBTableView2;
    QFrame* G3;
    QLabel* GImg;
    QPushButton* btnBack;
    framework::EntryDateEdit* edtlvDate;
    QLineEdit* edtCardCode;
    QLineEdit* edtMemberName;
    framework::EntryDateEdit* cxDBDateEdit1;
    framework::EntryDateEdit* cxDBDateEdit2;

    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    framework::DateFilter* edtQJBegDate;
    framework::DateFilter* edtQJEndDate;
    framework::DateFilter* edtXJBegDate;
    framework::DateFilter* edtXJEndDate;
    framework::DateFilter* edtshBegDate;
    framework::DateFilter* edtshEndDate;
    framework::DateFilter* edtQJQJ;
    QButtonGroup* grpMemType;
    QLineEdit* edtDJYH;
    QLineEdit* edtDJYHM;
    QLineEdit* edtSHYH;
    QLineEdit* edtSHYHM;
    QLineEdit* edtHYKH;
    QLineEdit* edtHYKHM;

    void readQuery(const TakenCriteria& criteria) override;
    void actEditExecute() override;
    void actSaveExecute() override;

    // The user id pro_Memberlv gets for the flag: the logged-in user approves, the row's
    // approver is passed back on withdrawal.
    QString procedureUser(const QString& flag) const;

public slots:
    void btnBackClick();
    void edtCardCodeButtonClick();
    void edtHYKHButtonClick();
    void edtDJYHButtonClick();
    void edtSHYHButtonClick();

protected:
    // 删除 refuses an approved leave ("已审核不能删除"); 审核 and 反审 run pro_Memberlv.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    void buildPanel();
    void buildQuery();
    // pro_Memberlv with `flag` ("1" approve, "2" withdraw) on the current leave, after
    // `question`; the list is read again with the same leave current.
    framework::PageStep procedureStep(const QString& flag, const QString& question);
    void showG3();
    // Sends the focus to the edit of a refused field.
    void focusField(const QString& field);
};

} // namespace vadu::members
