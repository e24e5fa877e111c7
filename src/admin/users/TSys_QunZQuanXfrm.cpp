#include "admin/users/TSys_QunZQuanXfrm.h"

#include "admin/users/RoleRules.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/UserDataSets.h"
#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSetErrors.h"

namespace vadu::admin {

TSys_QunZQuanXfrm::TSys_QunZQuanXfrm(QWidget* parent)
    : AdminListPage(QStringLiteral("角色资料"), parent) {
    setUpRoleDataSet(MainData);
    createGrid();
}

void TSys_QunZQuanXfrm::OpenRoleDialog(const QString& mode) {
    TSys_QunZQuanXDlg dialog(this);
    dialog.EditQuery = MainData;
    dialog.OpenMode = mode;
    dialog.exec();
}

void TSys_QunZQuanXfrm::actInsetExecute() {
    OpenRoleDialog(QStringLiteral("Insert"));
}

void TSys_QunZQuanXfrm::actEditExecute() {
    if (!MainData->hasCurrent()) {
        ShowInfoMsg(QStringLiteral("没有可编辑数据!"));
        return;
    }
    OpenRoleDialog(QStringLiteral("Edit"));
}

void TSys_QunZQuanXfrm::actDeleteExecute() {
    const bool hasRow = MainData->hasCurrent();
    try {
        if (const Check refused = checkRoleListDelete(
                hasRow, hasRow ? MainData->text(QStringLiteral("SR_ID")) : QString())) {
            showRefusal(*refused);
            return;
        }
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    if (!ConfirmMsgEx(QStringLiteral("是否删除此数据？")))
        return;
    // The role's screen rights stay in SYS_PRIVILEGES.
    if (!MainData->remove())
        framework::showDataSetError(*MainData);
}

} // namespace vadu::admin
