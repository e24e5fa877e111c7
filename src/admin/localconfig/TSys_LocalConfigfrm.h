#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace vadu::framework {
class DataSet;
}

namespace vadu::admin {

// "本机参数": this workstation's options (its Sys_LocalConfig row). 保存 writes the changed
// columns only, so two workstations' edits of one row do not undo each other, and the data
// module reads the row again; a failed save keeps the dialog open with the edits. 关闭 or
// Esc with edits not saved asks whether to save them. The cash-drawer program must lie inside the
// program folder's TooL/: any other is refused when chosen and when saved.
class TSys_LocalConfigfrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_LocalConfigfrm(QWidget* parent = nullptr);

    framework::DataSet* qryLocalConfig;
    QTabWidget* pgcOptions;
    QLineEdit* edtSPKDRefreshRate;
    QLineEdit* edtCDKDRefreshRate;
    QLineEdit* edtCWGRefreshRate;
    QLineEdit* edtstoreCode;
    QLineEdit* edtStoreSpaceCode;
    QLineEdit* edtCashBoxPath;
    QComboBox* cmbRptPrintDevice;
    QGroupBox* grpGX;  // 启用顾显
    QGroupBox* grpQX;  // 启用钱箱
    QGroupBox* grpSMY; // 启用身份证扫描仪
    QComboBox* cmbCustomerDisplayModel;
    QComboBox* cmbCustomerDisplayCom;
    QComboBox* cmbCardInterface;

    void edtstoreCodeButtonClick();
    void edtStoreSpaceCodeButtonClick();
    void edtCashBoxPathButtonClick();
    void btnOKClick();

protected:
    void FormShow() override;
    // Typed values, and device switches turned, not yet saved.
    bool hasUnsavedWork() const override;
    // The cash-drawer program chosen by the operator (empty when none).
    virtual QString chooseCashBoxProgram();

private:
    // A device switch and the flag column ('y' or 'n') that keeps it in the row.
    struct DeviceSwitch {
        QGroupBox* box;
        const char* field;
    };

    QWidget* optionsTab();
    QWidget* devicesTab();
    // The device switches, in the order the row keeps them.
    std::array<DeviceSwitch, 3> deviceSwitches() const;
};

} // namespace vadu::admin
