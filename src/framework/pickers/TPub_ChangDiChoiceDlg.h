#pragma once

#include "framework/pickers/TypeDetailChoiceDlg.h"

#include <QString>

namespace vadu::framework {

// Venue picker "请选择场地": venue types, then the free and booked venues of the current
// type (booked ones in red). Choosing a booked venue asks whether the guest comes for the
// booking; "是" opens that booking (framework/pickers/VenueChoiceQuery.h). The caller
// shows the dialog modally and, when it returns Accepted, reads ChosenChangDiCode and
// ChosenChangDiName.
class TPub_ChangDiChoiceDlg : public TypeDetailChoiceDlg {
    Q_OBJECT

public:
    explicit TPub_ChangDiChoiceDlg(QWidget* parent = nullptr);

    QString ChosenChangDiCode;
    QString ChosenChangDiName;

    void FormShow() override;
    // OK, also a double-click on a venue.
    void btnOKClick() override;

    DataGrid* venueGrid() const { return detailGrid_; }

protected:
    void qryHeadAfterScroll() override;
};

} // namespace vadu::framework
