#pragma once

#include "admin/oplog/OpLogQuery.h"
#include "framework/pages/TBase_WorkFrm.h"

class QComboBox;
namespace vadu::framework {
class EntryDateEdit;
}

namespace vadu::stock {
class PickerEdit;
}

namespace vadu::admin {

// "操作日志": lists the operation log with its filters; it opens on today's rows, oldest
// first. The page writes nothing (the delete action is hidden, and a hidden action's
// shortcut does nothing).
class TSys_RiZChaXfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_RiZChaXfrm(QWidget* parent = nullptr);

    stock::PickerEdit* btn1; // 用户ID
    stock::PickerEdit* btn2; // 用户名称
    stock::PickerEdit* btn3; // 菜单名称
    QComboBox* cbb1;         // 操作状态
    framework::EntryDateEdit* BeginDate;
    framework::EntryDateEdit* EndDate;

    OpLogFilter currentFilter() const;

    void readQuery(const TakenCriteria& criteria) override;
    void btn1ButtonClick();
    void btn2ButtonClick();
    void btn3ButtonClick();

protected:
    void FormShow() override;
};

} // namespace vadu::admin
