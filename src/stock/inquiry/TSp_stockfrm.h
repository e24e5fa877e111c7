#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "stock/inquiry/StockQuery.h"

class QLineEdit;

namespace vadu::framework {
class DataGrid;
class NumberEdit;
} // namespace vadu::framework

namespace vadu::stock {

class PickerEdit;

// "商品库存": the stock rows with their names, filtered through the query panel.
class TSp_stockfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSp_stockfrm(QWidget* parent = nullptr);

    framework::DataGrid* grid;
    PickerEdit* fltItem;
    PickerEdit* fltType;
    PickerEdit* fltStore;
    PickerEdit* fltSpace;
    framework::NumberEdit* fltFrom;
    framework::NumberEdit* fltTo;
    QLineEdit* fltMnemonic;

    StockFilter currentFilter() const;
    void readQuery(const TakenCriteria& criteria) override;

protected:
    void FormShow() override;

private:
    void buildFilters();
};

} // namespace vadu::stock
