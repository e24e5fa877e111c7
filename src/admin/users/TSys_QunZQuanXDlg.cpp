/*
 * Implements the role detail dialog over the EditQuery dataset. FormShow binds the inputs and the
 * function-right check boxes to their columns once, then appends a row or starts editing according
 * to OpenMode. Saving and the 权限分配 button both go through storePendingRow, which checks the role
 * with checkRoleSave before posting. The rights button then hides this dialog, runs the
 * screen-rights dialog for the stored role, and closes. Deleting combines the dialog's own checks
 * and the list's checks into one roleDeleteStep.
 */
#include "admin/users/TSys_QunZQuanXDlg.h"

#include "admin/rights/RoleRights.h"
#include "admin/rights/TSys_SystemConfigfrm.h"
#include "admin/users/RoleDelete.h"
#include "admin/users/RoleRules.h"
#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/refusal/ShowRefusal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vadu::admin {

// Each entry pairs a column with its label. The order sets the check-box grid positions and the
// bindings in FormShow, which pairs rightBoxes[i] with entry i.
const QVector<QPair<QString, QString>>& TSys_QunZQuanXDlg::roleRightFlags() {
    static const QVector<QPair<QString, QString>> flags = {
        {QStringLiteral("isItemXiaDan"), QStringLiteral("项目下单")},
        {QStringLiteral("isItemCancel"), QStringLiteral("项目取消")},
        {QStringLiteral("isItemGive"), QStringLiteral("项目赠送")},
        {QStringLiteral("isBillCancel"), QStringLiteral("开单取消")},
        {QStringLiteral("isTheCheckOut"), QStringLiteral("反结账")},
        {QStringLiteral("isShouYaJin"), QStringLiteral("收押金")},
        {QStringLiteral("isDiscount"), QStringLiteral("修改项目折扣")},
        {QStringLiteral("isEditPrice"), QStringLiteral("修改项目单价")},
    };
    return flags;
}

TSys_QunZQuanXDlg::TSys_QunZQuanXDlg(QWidget* parent)
    : framework::TBase_PageDetailfrm(QStringLiteral("群组资料"), parent) {
    auto* grid = new QGridLayout;
    contentLayout()->addLayout(grid);
    edtID = new QLineEdit(rzPnl);
    edtID->setMaxLength(8);
    edtName = new QLineEdit(rzPnl);
    edtName->setMaxLength(40);
    chkDisabled = new QCheckBox(QStringLiteral("是否禁用"), rzPnl);
    memRemark = new QPlainTextEdit(rzPnl);
    memRemark->setMaximumHeight(60);
    grid->addWidget(fieldLabel(QStringLiteral("角色ID:"), true), 0, 0);
    grid->addWidget(edtID, 0, 1);
    grid->addWidget(chkDisabled, 0, 2);
    grid->addWidget(fieldLabel(QStringLiteral("角色名称:"), true), 1, 0);
    grid->addWidget(edtName, 1, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("备注:")), 2, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(memRemark, 2, 1, 1, 2);

    auto* group = new QGroupBox(QStringLiteral("功能权限"), rzPnl);
    auto* flags = new QGridLayout(group);
    int i = 0;
    for (const auto& flag : roleRightFlags()) {
        auto* box = new QCheckBox(flag.second, group);
        box->setObjectName(flag.first);
        // Four boxes fit in each row; for example, i = 5 goes to row 1, column 1.
        flags->addWidget(box, i / 4, i % 4);
        rightBoxes.push_back(box);
        ++i;
    }
    contentLayout()->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSetPriv = new QPushButton(QStringLiteral("权限分配"), rzPnl);
    // The button is not auto-default, so pressing Enter in an input does not open the rights
    // dialog.
    btnSetPriv->setAutoDefault(false);
    buttons->addWidget(btnSetPriv);
    contentLayout()->addLayout(buttons);
    connect(btnSetPriv, &QPushButton::clicked, this, [this] { btnSetPrivClick(); });
    resize(500, 330);
}

void TSys_QunZQuanXDlg::FormShow() {
    // Without a dataset there is nothing to show or bind.
    if (!EditQuery)
        return;
    // The flag stops the bindings from being made again when the dialog is shown again.
    if (!bound_) {
        bound_ = true;
        framework::bindLineEdit(edtID, EditQuery, QStringLiteral("SR_ID"));
        framework::bindLineEdit(edtName, EditQuery, QStringLiteral("SR_NM"));
        framework::bindCheckBox(chkDisabled, EditQuery, QStringLiteral("isDisabled"));
        framework::bindPlainTextEdit(memRemark, EditQuery, QStringLiteral("SR_RF"));
        for (int i = 0; i < rightBoxes.size(); ++i)
            framework::bindCheckBox(rightBoxes[i], EditQuery, roleRightFlags()[i].first);
    }
    // Any other OpenMode leaves the dataset state as it is.
    if (OpenMode == QLatin1String("Insert")) {
        actInsetExecute();
    } else if (OpenMode == QLatin1String("Edit")) {
        // A failed edit is reported, but the dialog is still shown.
        if (!EditQuery->edit())
            framework::showDataSetError(*EditQuery);
    }
}

void TSys_QunZQuanXDlg::actInsetExecute() {
    // If appendRow fails, the new row's default values are not set.
    if (!appendRow())
        return;
    // A new role starts without function rights but may check bills out.
    EditQuery->setValue(QStringLiteral("isDisabled"), QStringLiteral("n"));
    for (const auto& flag : roleRightFlags())
        EditQuery->setValue(flag.first, QStringLiteral("n"));
    EditQuery->setValue(QStringLiteral("isCheckOut"), QStringLiteral("y"));
    edtID->setFocus();
}

bool TSys_QunZQuanXDlg::rightsChanged() const {
    auto changed = [this](const QString& field) {
        // Values are compared as strings, so a null value and an empty one count as equal.
        return EditQuery->value(field).toString() != EditQuery->originalValue(field).toString();
    };
    // A change of the disabled flag also counts as a change of rights.
    if (changed(QStringLiteral("isDisabled")))
        return true;
    for (const auto& flag : roleRightFlags()) {
        if (changed(flag.first))
            return true;
    }
    return false;
}

RoleSaveInput TSys_QunZQuanXDlg::saveInput() const {
    RoleSaveInput in;
    // Only the Insert state counts as inserting.
    in.inserting = EditQuery->state() == framework::DataSetState::Insert;
    // This is the stored id, so the guards look at the role as it was before this edit.
    in.previousId = EditQuery->originalValue(QStringLiteral("SR_ID")).toString();
    in.id = edtID->text();
    in.name = edtName->text();
    in.rightsChanged = rightsChanged();
    in.disabled = EditQuery->text(QStringLiteral("isDisabled")) == QLatin1String("y");
    // Only the function-right columns that the dataset carries are sent; checkRoleGuards keeps the
    // stored values for the rest.
    for (const QString& column : functionRightColumns()) {
        if (EditQuery->fieldIndex(column) >= 0)
            in.functionRights.insert(column, EditQuery->text(column) == QLatin1String("y"));
    }
    return in;
}

bool TSys_QunZQuanXDlg::storePendingRow() {
    // Without the save right, nothing is checked or written.
    if (!saveRightGranted())
        return false;
    try {
        const RoleSaveInput in = saveInput();
        if (const framework::Check refused = checkRoleSave(in, framework::currentActor())) {
            framework::showRefusal(*refused);
            // The focus moves to the input the refusal names; a refusal on any other field leaves
            // the focus where it is.
            if (refused->field == QLatin1String("SR_ID"))
                edtID->setFocus();
            else if (refused->field == QLatin1String("SR_NM"))
                edtName->setFocus();
            return false;
        }
        // The id is stored trimmed. The name is set only when its text differs, so an unchanged
        // name is not written again.
        EditQuery->setValue(QStringLiteral("SR_ID"), in.id.trimmed());
        if (EditQuery->text(QStringLiteral("SR_NM")) != in.name)
            EditQuery->setValue(QStringLiteral("SR_NM"), in.name);
        return postRow();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e, saveFailedText());
        return false;
    } catch (const std::exception& e) {
        framework::showDatabaseError(QString::fromUtf8(e.what()), saveFailedText());
        return false;
    }
}

void TSys_QunZQuanXDlg::actSaveExecute() {
    // Only a row that is being edited or inserted is saved.
    if (!EditQuery || !EditQuery->isEditing())
        return;
    if (storePendingRow())
        ShowInfoMsg(savedText());
}

framework::PageStep TSys_QunZQuanXDlg::deleteStep() {
    if (!EditQuery)
        return {};
    const bool hasRow = EditQuery->hasCurrent();
    // The stored id is taken now, so a pending edit of SR_ID does not change which role is
    // checked.
    const QString roleId =
        hasRow ? EditQuery->originalValue(QStringLiteral("SR_ID")).toString() : QString();
    // The dialog's guards, then the list's in-use test and question.
    return roleDeleteStep(*EditQuery, [hasRow, roleId]() -> framework::Check {
        // checkRoleDialogDelete runs first, so a role held by an enabled super user is refused
        // before the in-use test runs.
        if (framework::Check refused = checkRoleDialogDelete(hasRow, roleId))
            return refused;
        return checkRoleListDelete(hasRow, roleId);
    });
}

void TSys_QunZQuanXDlg::btnSetPrivClick() {
    if (!EditQuery || !EditQuery->isActive())
        return;
    // The rights belong to a stored role: a pending row is stored first, refused as a save
    // refuses it (no role without an id or a name).
    if (EditQuery->isEditing() && !storePendingRow())
        return;
    // Without a current row there is no role to give rights to.
    if (!EditQuery->hasCurrent())
        return;
    // This dialog hides while the rights dialog runs modally over its parent, and closes once the
    // rights dialog returns.
    hide();
    TSys_SystemConfigfrm rights(parentWidget());
    // The id is read after the store, so the rights dialog gets the id as it was saved (trimmed).
    rights.RoleID = EditQuery->text(QStringLiteral("SR_ID"));
    rights.RoleName = EditQuery->text(QStringLiteral("SR_NM"));
    rights.exec();
    actCloseExecute();
}

} // namespace vadu::admin
