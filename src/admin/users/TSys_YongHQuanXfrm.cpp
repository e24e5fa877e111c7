/*
 * Runs the user list page: MainData gets the user query and the grid draws the built-in user's row
 * highlighted. Edit asks checkUserEdit before opening the user dialog, and delete becomes a
 * checked row delete guarded by checkUserListDelete.
 */
#include "admin/users/TSys_YongHQuanXfrm.h"

#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/UserDataSets.h"
#include "admin/users/UserRules.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"

namespace vadu::admin {

TSys_YongHQuanXfrm::TSys_YongHQuanXfrm(QWidget* parent)
    : AdminListPage(QStringLiteral("用户资料"), parent) {
    setUpUserDataSet(MainData);
    createGrid();
    grid()->setItemDelegate(new framework::RowHighlightDelegate(
        [this](int row) {
            // The column index is looked up for each row. Without an SU_ID column no row is
            // highlighted, and the id is trimmed so a padded built-in id still matches.
            const int f = MainData->fieldIndex(QStringLiteral("SU_ID"));
            return f >= 0 &&
                   MainData->valueAt(row, f).toString().trimmed() == QLatin1String(kBuiltInUser);
        },
        grid()));
}

void TSys_YongHQuanXfrm::OpenUserDialog(const QString& mode) {
    openDetailDialog<TSys_YongHQuanXDlg>(mode);
}

void TSys_YongHQuanXfrm::actInsetExecute() {
    OpenUserDialog(QStringLiteral("Insert"));
}

void TSys_YongHQuanXfrm::actEditExecute() {
    if (!hasRowToEdit())
        return;
    // checkUserEdit refuses the built-in user to any other login and, for an actor who is not a
    // super user, another user's super-user account.
    if (const framework::Check refused =
            checkUserEdit(MainData->text(QStringLiteral("SU_ID")),
                          MainData->text(QStringLiteral("SU_ST")) == QLatin1String("y"),
                          framework::currentActor())) {
        framework::showRefusal(*refused);
        return;
    }
    OpenUserDialog(QStringLiteral("Edit"));
}

framework::PageStep TSys_YongHQuanXfrm::stepOf(PageAction which) {
    if (which != Delete)
        return AdminListPage::stepOf(which);
    // Row values are captured when the step is built, while the actor is read only when the check
    // runs.
    const bool hasRow = MainData->hasCurrent();
    const QString userId = hasRow ? MainData->text(QStringLiteral("SU_ID")) : QString();
    const bool userIsSuper =
        hasRow && MainData->text(QStringLiteral("SU_ST")) == QLatin1String("y");
    return checkedRowDelete([hasRow, userId, userIsSuper] {
        return checkUserListDelete(hasRow, userId, userIsSuper, framework::currentActor());
    });
}

} // namespace vadu::admin
