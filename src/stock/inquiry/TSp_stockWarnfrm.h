#pragma once

#include "framework/pages/TBase_WorkFrm.h"

namespace vadu::framework {
class DataGrid;
}

namespace vadu::stock {

// "库存预警": stock goods whose total stock is below their warning level, or below zero.
class TSp_stockWarnfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSp_stockWarnfrm(QWidget* parent = nullptr);
    framework::DataGrid* grid;

protected:
    void FormShow() override;
};

} // namespace vadu::stock
