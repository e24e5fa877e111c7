#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::admin {

// "系统参数" (opened as "公司资料"): the coded parameters of Sys_iniSet on the first tab, where
// only the value is edited, and the single sys_Parameter row (visual-card lines and company
// data) on the second. 编辑, 保存 and 取消 work on the focused tab's data; a save writes only
// the changed columns and the data module reads the parameter row again.
class TSys_GSZL : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_GSZL(QWidget* parent = nullptr);

    QTabWidget* pgcParameters;
    framework::DataSet* qrySysCs1;
    framework::DataSet* qryParameter;
    framework::DataGrid* grdSysCs1;
    QCheckBox* isKSKQY;
    QComboBox* cmbVisualCardCom;
    QGroupBox* grpVisualCard;
    QWidget* pnlVisualCardLines;
    QLineEdit* edtCmId;
    QLineEdit* edtCmName;
    QLineEdit* edtCmTel;
    QLineEdit* edtCmAddr;

    void isKSKQYClick();

protected:
    void FormShow() override;

private:
    QWidget* secondTab();
};

} // namespace vadu::admin
