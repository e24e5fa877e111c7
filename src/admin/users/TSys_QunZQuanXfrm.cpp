#include "admin/users/TSys_QunZQuanXfrm.h"

#include "admin/users/RoleRules.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/UserDataSets.h"
#include "db/DbError.h"
#include "framework/MessageBox.h"

namespace vadu::admin {

TSys_QunZQuanXfrm::TSys_QunZQuanXfrm(QWidget* parent)
    : AdminListPage(QStringLiteral("角色资料"), parent) {
    setUpRoleDataSet(MainData);
    createGrid();
}

void TSys_QunZQuanXfrm::OpenRoleDialog(const QString& mode) {
    openDetailDialog<TSys_QunZQuanXDlg>(mode);
}

void TSys_QunZQuanXfrm::actInsetExecute() {
    OpenRoleDialog(QStringLiteral("Insert"));
}

void TSys_QunZQuanXfrm::actEditExecute() {
    if (hasRowToEdit())
        OpenRoleDialog(QStringLiteral("Edit"));
}

void TSys_QunZQuanXfrm::actDeleteExecute() {
    const bool hasRow = MainData->hasCurrent();
    try {
        if (const framework::Check refused = checkRoleListDelete(
                hasRow, hasRow ? MainData->text(QStringLiteral("SR_ID")) : QString())) {
            framework::showRefusal(*refused);
            return;
        }
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    // The role's screen rights stay in SYS_PRIVILEGES.
    removeAfterConfirm();
}

} // namespace vadu::admin
