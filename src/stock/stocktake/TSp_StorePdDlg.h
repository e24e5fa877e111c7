#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QDate>

class QPushButton;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::stock {

class PickerEdit;

// "仓库盘点": the lines of one stock-take; fetches the book stock, takes the counted values
// and posts the differences. Its only button, "取消", closes it.
class TSp_StorePdDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    TSp_StorePdDlg(const QDate& date, const QString& store, const QString& space,
                   QWidget* parent = nullptr);

    framework::DataSet* qryDetail;
    framework::DataGrid* grid;
    PickerEdit* edtItem;
    QPushButton* btnGetBookStock;
    QPushButton* btnPD;

    void btnGetBookStockClick();
    void btnPDClick();

private:
    // The stock-take's lines (of the item box's item when one is given); none when `any` is
    // false.
    void readLines(bool any = true);
    QDate date_;
    QString store_;
    QString space_;
};

} // namespace vadu::stock
