#pragma once

#include "framework/screens/TBaseDialog_frm.h"

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

// "已收押金": the deposits taken on the checkout's bills (upper grid) and the payment rows of
// the selected deposit (lower grid), read-only.
class TSY_YaJinDetailDlg : public TBaseDialog_frm {
    Q_OBJECT
    Q_PROPERTY(QString BillVouCode MEMBER BillVouCode)
    Q_PROPERTY(QString GroupMergevouCode MEMBER GroupMergevouCode)

public:
    explicit TSY_YaJinDetailDlg(QWidget* parent = nullptr);

    QString BillVouCode;
    QString GroupMergevouCode;

    framework::DataSet* qryYaJin;
    framework::DataSet* qryYaJinDetail;
    framework::DataGrid* gridYaJin;
    framework::DataGrid* gridYaJinDetail;
    framework::GridFooter* footerYaJin;
    framework::GridFooter* footerDetail;

    // Reopens the payment rows for the selected deposit (none: an empty number).
    void qryYaJinAfterScroll();

protected:
    void FormShow() override;

private:
    QMetaObject::Connection scroll_;
};

} // namespace vadu::orderdesk
