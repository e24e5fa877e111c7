#pragma once

#include "stock/items/ItemGridDialog.h"

namespace vadu::stock {

// "项目【name】-特价设置": an item's special prices by time window, weekday and holiday.
class TSp_SpecialPriceDlg : public ItemGridDialog {
    Q_OBJECT

public:
    TSp_SpecialPriceDlg(const QString& itemCode, const QString& itemName,
                        QWidget* parent = nullptr);

    framework::DataSet* qrySpecialPrice;

protected:
    void addRow() override;
};

} // namespace vadu::stock
