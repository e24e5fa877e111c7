/*
 * Declares the payables page: a work frame whose order list drives a detail dataset. Its filter
 * widgets are public members read by readQuery, and private helpers lay out those filters and
 * reload the detail lines.
 */
#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QLineEdit;

namespace vadu::framework {
class DataGrid;
class DataSet;
class DateFilter;
} // namespace vadu::framework

namespace vadu::stock {

class PickerEdit;

// "应付账务": the audited purchase orders with the lines of the current one.
class TSP_YFAccfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSP_YFAccfrm(QWidget* parent = nullptr);

    framework::DataSet* qryDetail;
    framework::DataGrid* grid;
    framework::DataGrid* detailGrid;
    framework::DateFilter* fltFrom;
    framework::DateFilter* fltTo;
    framework::DateFilter* fltDeliveryFrom;
    framework::DateFilter* fltDeliveryTo;
    QLineEdit* fltVou;
    PickerEdit* fltBuyer;
    PickerEdit* fltSupType;
    PickerEdit* fltSupplier;
    PickerEdit* fltCheckout;

    void readQuery(const TakenCriteria& criteria) override;

protected:
    void FormShow() override;

private:
    void buildFilters();
    void readLines();
};

} // namespace vadu::stock
