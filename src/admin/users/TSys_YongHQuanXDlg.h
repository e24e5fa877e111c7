#pragma once

#include "framework/pages/TBase_PageDetailfrm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace vadu::admin {

// The user dialog ("用户资料") over the user list's dataset. The password box never shows
// the stored password: it sets a new one when filled and keeps the old one when left empty.
class TSys_YongHQuanXDlg : public framework::TBase_PageDetailfrm {
    Q_OBJECT

public:
    explicit TSys_YongHQuanXDlg(QWidget* parent = nullptr);

    QLineEdit* edtID;
    QLineEdit* edtName;
    QCheckBox* chkDisabled;
    QCheckBox* chkSuper;
    QLineEdit* edtPassword;
    QLineEdit* dbedtSRID;
    QToolButton* btnFindRole;
    QToolButton* btnClearRole;
    QLineEdit* edtCardNo;
    QComboBox* cmbFace;

    void actInsetExecute() override;
    void actSaveExecute() override;
    void dbedtSRIDAltBtnClick();
    void dbedtSRIDButtonClick();

protected:
    // The user, after the guards of the dialog's delete.
    framework::PageStep deleteStep() override;
    void FormShow() override;

private:
    void bindEditors();
    void setBuiltInLocks(bool locked);
    bool ensureEditing();

    bool bound_ = false;
    QWidget* superHolder_ = nullptr;
};

} // namespace vadu::admin
