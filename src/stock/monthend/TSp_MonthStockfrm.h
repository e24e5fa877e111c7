#pragma once

#include "framework/pages/TBase_WorkFrm.h"

namespace vadu::framework {
class EntryDateEdit;
}
class QPushButton;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::stock {

class PickerEdit;

// "库存月结": the month rows of a month, and the close of a whole month over every store.
class TSp_MonthStockfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSp_MonthStockfrm(QWidget* parent = nullptr);

    framework::EntryDateEdit* edtMonth;
    PickerEdit* fltStore;
    PickerEdit* fltSpace;
    QPushButton* btnQD;
    QPushButton* btnYJ;
    framework::DataGrid* grid;

    void btnQDClick();
    void btnYJClick();

protected:
    void FormShow() override;
};

} // namespace vadu::stock
