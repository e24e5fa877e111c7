#pragma once

#include "admin/users/RoleRules.h"
#include "framework/pages/TBase_PageDetailfrm.h"

#include <QVector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vadu::admin {

// The role dialog ("群组资料") over the role list's dataset: id, name, disabled, remark and
// the function rights, and "权限分配" to the screen rights of the role.
class TSys_QunZQuanXDlg : public framework::TBase_PageDetailfrm {
    Q_OBJECT

public:
    explicit TSys_QunZQuanXDlg(QWidget* parent = nullptr);

    QLineEdit* edtID;
    QLineEdit* edtName;
    QCheckBox* chkDisabled;
    QPlainTextEdit* memRemark;
    QVector<QCheckBox*> rightBoxes; // in the order of roleRightFlags()
    QPushButton* btnSetPriv;

    // The function-right columns the dialog edits, with their captions, in dialog order.
    static const QVector<QPair<QString, QString>>& roleRightFlags();

    void actInsetExecute() override;
    void actSaveExecute() override;
    void btnSetPrivClick();

protected:
    // The role and its rights, after the dialog's guards and the list's in-use test.
    framework::PageStep deleteStep() override;
    void FormShow() override;

private:
    bool rightsChanged() const;
    // What is about to be stored, for the checks.
    RoleSaveInput saveInput() const;
    // Asks the save right, checks the pending row as a save does, shows the first refusal
    // with the focus on its box, and stores it; false when refused or not stored.
    bool storePendingRow();
    bool bound_ = false;
};

} // namespace vadu::admin
