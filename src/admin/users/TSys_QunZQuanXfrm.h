#pragma once

#include "admin/AdminListPage.h"

namespace vadu::admin {

// "角色资料": the roles with their function rights; a role still given to a user cannot be
// deleted. Roles are added and edited in TSys_QunZQuanXDlg.
class TSys_QunZQuanXfrm : public AdminListPage {
    Q_OBJECT

public:
    explicit TSys_QunZQuanXfrm(QWidget* parent = nullptr);

    void actInsetExecute() override;
    void actEditExecute() override;
    virtual void OpenRoleDialog(const QString& mode);

protected:
    framework::PageStep stepOf(PageAction which) override;
};

} // namespace vadu::admin
