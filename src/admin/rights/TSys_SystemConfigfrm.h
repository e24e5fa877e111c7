#pragma once

#include "admin/rights/PrivilegeStore.h"
#include "framework/screens/TBaseDialog_frm.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::admin {

// "权限分配": the screen rights of one role, a module at a time. Moving to another module with
// ticks not saved asks "是否保存?": Yes saves them first, No drops them, 取消 (Esc) stays on the
// module with the ticks kept. 保存 replaces the role's rows of the shown module. 关闭, Esc and
// the frame's close with ticks not saved ask "数据未保存,是否保存?": Yes saves them and closes
// (a refused save keeps the dialog), No drops them, 取消 stays. Opened over the role list,
// every save asks the list's 保存 right as it stands now.
class TSys_SystemConfigfrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_SystemConfigfrm(QWidget* parent = nullptr);

    QString RoleID;
    QString RoleName;

    QLabel* lblHeading;
    QListWidget* qryMKGrid; // the modules
    // The rights of the current module: a scratch table (MN_ID, MN_Name and the twelve flags
    // '1'/'0', nothing written anywhere) shown in the grid as 菜单名称 and twelve check boxes.
    framework::DataSet* qryTmpPRIV;
    framework::DataGrid* grdPriv;
    QLabel* lblCount;
    QPushButton* btnCheckALL;
    QPushButton* btnUnCheckALL;

    // The scratch table's rows as the store takes them (a pending tick is posted first).
    std::vector<PrivilegeRow> privilegeRows();

    // The module shown on the right (empty when there is none).
    QString currentModule() const { return module_; }
    // Whether the shown module has ticks that differ from what was loaded or last saved.
    bool hasUnsavedTicks();
    void selectModule(int row);

    void btnCheckALLClick();
    void btnUnCheckALLClick();
    void btnOKClick();

protected:
    void FormShow() override;
    bool hasUnsavedWork() const override;
    // Yes to the question on closing: 保存 of the shown module.
    bool saveUnsavedWork() override;

private:
    void qryMKAfterScroll();
    // Asked before another module is shown; false keeps the current one.
    bool leaveModule();
    // Saves the shown module's ticks; false when refused or failed (the box was shown).
    bool saveModule();
    void updateCount();
    void fillScratch(const std::vector<PrivilegeRow>& rows);
    // 全选 / 全不选: every row in turn is edited, its twelve flags set and posted.
    void setAllFlags(const QString& flag);

    std::vector<Module> modules_;
    QString module_;
    int shownRow_ = -1;                // the module row the grid shows
    std::vector<PrivilegeRow> stored_; // the shown module's rows as loaded or last saved
};

} // namespace vadu::admin
