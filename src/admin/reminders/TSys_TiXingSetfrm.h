#pragma once

#include "framework/pages/SetupGridPage.h"

namespace vadu::admin {

class ChoiceDelegate;

// "提醒设置": the reminder schedules for everyone (全部提醒) and those of one member
// (单独提醒, beside the member list). The generic actions work on the schedule grid that has
// the focus; the member list only chooses the member.
class TSys_TiXingSetfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSys_TiXingSetfrm(QWidget* parent = nullptr);

    framework::DataSet* qryMember;
    framework::DataSet* qryMemberRemindInfo;
    framework::DataSet* qryItem;
    framework::DataGrid* memberGrid = nullptr;

protected:
    void FormShow() override;

private:
    void setUpScheduleGrid(framework::DataGrid* grid, framework::DataSet* data);
    void scheduleAfterInsert(framework::DataSet& ds);
    void scheduleBeforePost(framework::DataSet& ds);

    QList<ChoiceDelegate*> itemDelegates_;
};

} // namespace vadu::admin
