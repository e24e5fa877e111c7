#include "admin/users/TSys_YongHQuanXfrm.h"

#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/UserDataSets.h"
#include "admin/users/UserRules.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/pages/GridDecorations.h"

namespace vadu::admin {

TSys_YongHQuanXfrm::TSys_YongHQuanXfrm(QWidget* parent)
    : AdminListPage(QStringLiteral("用户资料"), parent) {
    setUpUserDataSet(MainData);
    createGrid();
    grid()->setItemDelegate(new framework::RowHighlightDelegate(
        [this](int row) {
            const int f = MainData->fieldIndex(QStringLiteral("SU_ID"));
            return f >= 0 &&
                   MainData->valueAt(row, f).toString().trimmed() == QLatin1String(kBuiltInUser);
        },
        grid()));
}

void TSys_YongHQuanXfrm::OpenUserDialog(const QString& mode) {
    TSys_YongHQuanXDlg dialog(this);
    dialog.EditQuery = MainData;
    dialog.OpenMode = mode;
    dialog.exec();
}

void TSys_YongHQuanXfrm::actInsetExecute() {
    OpenUserDialog(QStringLiteral("Insert"));
}

void TSys_YongHQuanXfrm::actEditExecute() {
    if (!MainData->hasCurrent()) {
        ShowInfoMsg(QStringLiteral("没有可编辑数据!"));
        return;
    }
    if (const Check refused = checkUserEdit(
            MainData->text(QStringLiteral("SU_ID")),
            MainData->text(QStringLiteral("SU_ST")) == QLatin1String("y"), currentActor())) {
        showRefusal(*refused);
        return;
    }
    OpenUserDialog(QStringLiteral("Edit"));
}

void TSys_YongHQuanXfrm::actDeleteExecute() {
    const bool hasRow = MainData->hasCurrent();
    if (const Check refused = checkUserListDelete(
            hasRow, hasRow ? MainData->text(QStringLiteral("SU_ID")) : QString(),
            hasRow && MainData->text(QStringLiteral("SU_ST")) == QLatin1String("y"),
            currentActor())) {
        showRefusal(*refused);
        return;
    }
    if (!ConfirmMsgEx(QStringLiteral("是否删除此数据？")))
        return;
    if (!MainData->remove())
        framework::showDataSetError(*MainData);
}

} // namespace vadu::admin
