#pragma once

#include "admin/reminders/ReminderLogQuery.h"
#include "framework/pages/TBase_WorkFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTimeEdit;

namespace vadu::framework {
class DataGrid;
class DateFilter;
} // namespace vadu::framework
namespace vadu::stock {
class PickerEdit;
}

namespace vadu::admin {

// "提醒事项": the reminders that fell due, for everyone (全体提醒) and for members (个人提醒),
// with filters; 处理 marks the current reminder handled, 删除 deletes it at once. Handled
// rows are drawn on the tooltip colour with red text.
class TSys_TiXingItemfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_TiXingItemfrm(QWidget* parent = nullptr);

    framework::DataSet* qryMemberTx;
    QTabWidget* RzPageControl1;
    framework::DataGrid* gridAll;
    framework::DataGrid* gridMember;

    framework::DateFilter* dtDateFrom;
    framework::DateFilter* dtDateTo;
    QCheckBox* chkTimeFrom;
    QTimeEdit* dtTimeFrom;
    QCheckBox* chkTimeTo;
    QTimeEdit* dtTimeTo;
    QLabel* lblMember;
    stock::PickerEdit* edtMember;
    stock::PickerEdit* edtItem;
    QComboBox* cbbChuLi;
    QComboBox* cbbRepeat;

    ReminderLogFilter currentFilter() const;

    void readQuery(const TakenCriteria& criteria) override;
    void RzPageControl1Change(int index);

protected:
    // 审核 marks the current reminder handled; 删除 deletes it.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    bool memberTabShown() const;
    // The active tab's kind and dataset.
    QString activeType() const;
    framework::DataSet* activeData() const;
};

} // namespace vadu::admin
