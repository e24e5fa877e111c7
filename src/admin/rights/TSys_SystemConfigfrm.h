#pragma once

#include "admin/rights/PrivilegeModel.h"
#include "framework/screens/TBaseDialog_frm.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace vadu::admin {

// "权限分配": the screen rights of one role, a module at a time. Moving to another module
// drops ticks that were not saved; 保存 replaces the role's rows of the shown module.
class TSys_SystemConfigfrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_SystemConfigfrm(QWidget* parent = nullptr);

    QString RoleID;
    QString RoleName;

    QLabel* lblHeading;
    QListWidget* qryMKGrid; // the modules
    QTableView* grdPriv;    // the rights of the current module
    QLabel* lblCount;
    QPushButton* btnCheckALL;
    QPushButton* btnUnCheckALL;
    PrivilegeModel* qryTmpPRIV;

    // The module shown on the right (empty when there is none).
    QString currentModule() const { return module_; }
    void selectModule(int row);

    void btnCheckALLClick();
    void btnUnCheckALLClick();
    void btnOKClick();

protected:
    void FormShow() override;

private:
    void qryMKAfterScroll();
    void updateCount();

    std::vector<Module> modules_;
    QString module_;
};

} // namespace vadu::admin
