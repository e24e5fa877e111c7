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
// and posts the differences. 实盘数量 and 实盘金额 are typed into the grid (Enter moves to the
// next cell); a line is written as the operator leaves it and before either button runs (a
// refused typed value stops them). "取消", its only other button, or Esc with a line or a
// typed value not written asks "数据未保存,是否保存?": Yes writes it and closes, or keeps the
// dialog with the refusal; No drops it and closes; 取消 stays.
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

protected:
    // Yes to the question on closing: the line being typed is written.
    bool saveUnsavedWork() override;

private:
    // Takes the value of an open cell editor and writes the line being edited; false (after
    // the message) when either is refused.
    bool postTypedCounts();
    // The stock-take's lines (of the item box's item when one is given); none when `any` is
    // false.
    void readLines(bool any = true);
    QDate date_;
    QString store_;
    QString space_;
};

} // namespace vadu::stock
