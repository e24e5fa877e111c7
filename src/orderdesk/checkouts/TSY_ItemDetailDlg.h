#pragma once

#include "framework/screens/TBaseDialog_frm.h"

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

// "项目明细": the lines behind a sub-total of the checkout, read-only. The mode (DetailMode)
// picks the lines and the caption.
class TSY_ItemDetailDlg : public TBaseDialog_frm {
    Q_OBJECT
    Q_PROPERTY(QString DetailMode MEMBER DetailMode)
    Q_PROPERTY(QString BillVouCode MEMBER BillVouCode)
    Q_PROPERTY(QString GroupMergevouCode MEMBER GroupMergevouCode)

public:
    explicit TSY_ItemDetailDlg(QWidget* parent = nullptr);

    QString DetailMode;
    QString BillVouCode;
    QString GroupMergevouCode;

    framework::DataSet* qryItemDetail;
    framework::DataGrid* gridDetail;
    framework::GridFooter* footer;

protected:
    void FormShow() override;

private:
    bool tintItemMoney_ = false;
};

} // namespace vadu::orderdesk
