#pragma once

#include "framework/pages/TBase_PageDetailfrm.h"

class QComboBox;
class QLineEdit;

namespace vadu::admin {

// "单据规则": edits one document-number rule of the list page's dataset: its name, the
// digits of the serial and the composition rule. The code is shown but not changed, since
// every caller asks for its numbers by a fixed code.
class TSys_DanJuGuiZeDlg : public framework::TBase_PageDetailfrm {
    Q_OBJECT

public:
    explicit TSys_DanJuGuiZeDlg(QWidget* parent = nullptr);

    QLineEdit* edtBillName;
    QLineEdit* edtBillNo;
    QLineEdit* edtBillDigits;
    QComboBox* cmbRule;

    void actSaveExecute() override;

protected:
    void FormShow() override;
};

} // namespace vadu::admin
