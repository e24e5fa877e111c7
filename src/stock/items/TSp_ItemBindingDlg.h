#pragma once

#include "stock/items/ItemGridDialog.h"

namespace vadu::stock {

// "项目【name】-绑定赠送": the items given free with an item.
class TSp_ItemBindingDlg : public ItemGridDialog {
    Q_OBJECT

public:
    TSp_ItemBindingDlg(const QString& itemCode, const QString& itemName, QWidget* parent = nullptr);

    framework::DataSet* qryHead;

    // Appends a row for a chosen item (what "增加" does after the item picker's OK).
    void addBoundItem(const QString& code, const QString& name, const QString& unitCode,
                      const QString& unitName);

protected:
    void addRow() override;
};

// Checks of a binding row: a bound item, a quantity other than 0, then not bound twice.
framework::Check checkBinding(bool inserting, const QString& itemCode, const QString& bindItemCode,
                              const QVariant& number, const QString& previousBindItemCode);

} // namespace vadu::stock
