#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QString>

namespace vadu::framework {

class DataGrid;
class DataSet;

// Venue picker "请选择场地": venue types, then the free and booked venues of the current
// type (booked ones in red). Choosing a booked venue asks whether the guest comes for the
// booking; "是" opens that booking (framework/pickers/VenueChoiceQuery.h). The caller
// shows the dialog modally and, when it returns Accepted, reads ChosenChangDiCode and
// ChosenChangDiName.
class TPub_ChangDiChoiceDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TPub_ChangDiChoiceDlg(QWidget* parent = nullptr);

    QString ChosenChangDiCode;
    QString ChosenChangDiName;

    void FormShow() override;
    // OK, also a double-click on a venue.
    void btnOKClick();

    DataSet* qryHead() const { return qryHead_; }
    DataSet* qryDetail() const { return qryDetail_; }
    DataGrid* venueGrid() const { return detailGrid_; }

private:
    void qryHeadAfterScroll();

    DataSet* qryHead_;
    DataSet* qryDetail_;
    DataGrid* headGrid_;
    DataGrid* detailGrid_;
    bool followHead_ = false;
};

} // namespace vadu::framework
