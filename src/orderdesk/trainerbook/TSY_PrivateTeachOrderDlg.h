#pragma once

#include "frontdesk/venues/TSY_ChangDiOrderDlg.h"

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

// "私教预约": the venue booking dialog with trainers as the resource. The trainers are offered
// in a list (staff marked as trainers, by staff number, with a row count) instead of the
// venue tree; a trainer is added by its staff number (Enter), by the add button or by a
// double-click in the list. Confirming books them all under one "SD" number (BookTrainers).
class TSY_PrivateTeachOrderDlg : public frontdesk::TSY_ChangDiOrderDlg {
    Q_OBJECT

public:
    explicit TSY_PrivateTeachOrderDlg(QWidget* parent = nullptr);

    framework::DataSet* qryTrainers;
    framework::DataGrid* grdTrainers;
    framework::GridFooter* footer;

    // Adds the trainer of the list's current row (nothing when the list is empty), showing
    // its booking of today in the information panel.
    void btnAddClick();

protected:
    void FormShow() override;
    void fillResources() override;
    QString resourceRefusal(const QString& code, QString* name) override;
    void showBookingOf(const QString& code) override;
    void addSelected() override;
};

} // namespace vadu::orderdesk
