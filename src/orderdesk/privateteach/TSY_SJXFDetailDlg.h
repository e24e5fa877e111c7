#pragma once

#include "framework/screens/TBaseDialog_frm.h"

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

// "私教消费明细": the consumptions of one purchase, read-only, with their count and hours.
class TSY_SJXFDetailDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_SJXFDetailDlg(QWidget* parent = nullptr);

    QString vouCode; // the purchase, set before the dialog is shown
    framework::DataSet* qryDetail;
    framework::DataGrid* gridDetail;
    framework::GridFooter* footer;

protected:
    void FormShow() override;
};

} // namespace vadu::orderdesk
