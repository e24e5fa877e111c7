#pragma once

#include "framework/pickers/TypeDetailChoiceDlg.h"

#include <QString>

namespace vadu::framework {

// Venue picker "请选择场地": venue types, then the free and booked venues of the current
// type (booked ones in red). Choosing a booked venue asks whether the guest comes for the
// booking; "是" sets OpenBooking, and the operation that takes the venue opens the booking in
// its own transaction (openVenueBooking): the picker writes nothing. The caller shows the
// dialog modally and, when it returns Accepted, reads ChosenChangDiCode, ChosenChangDiName
// and OpenBooking.
class TPub_ChangDiChoiceDlg : public TypeDetailChoiceDlg {
    Q_OBJECT

public:
    explicit TPub_ChangDiChoiceDlg(QWidget* parent = nullptr);

    QString ChosenChangDiCode;
    QString ChosenChangDiName;
    bool OpenBooking = false; // 是 to the booked venue's question

    void FormShow() override;
    // OK, also a double-click on a venue.
    void btnOKClick() override;

    DataGrid* venueGrid() const { return detailGrid_; }

protected:
    void qryHeadAfterScroll() override;
};

} // namespace vadu::framework
