/*
 * Runs the role list page: MainData gets the role query, insert and edit open the role dialog in
 * the matching mode, and only the delete step is replaced. Every other action keeps the base
 * page's step.
 */
#include "admin/users/TSys_QunZQuanXfrm.h"

#include "admin/users/RoleDelete.h"
#include "admin/users/RoleRules.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/UserDataSets.h"
#include "framework/CommonTexts.h"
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

framework::PageStep TSys_QunZQuanXfrm::stepOf(PageAction which) {
    if (which != Delete)
        return AdminListPage::stepOf(which);
    // The row flag and SR_ID are captured by value when the step is built, so the check judges the
    // row that was current then. With no row, the id stays empty.
    const bool hasRow = MainData->hasCurrent();
    const QString roleId = hasRow ? MainData->text(QStringLiteral("SR_ID")) : QString();
    return roleDeleteStep(*MainData,
                          [hasRow, roleId] { return checkRoleListDelete(hasRow, roleId); });
}

} // namespace vadu::admin
