#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueOpening.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

namespace vadu::frontdesk {

// "场地预订": books one or more venues for a client and a span (bookVenues). Opened from the
// venue board for a tile's venue and from the booking list without one. Other bookable
// resources derive from it: they set `kind_` and replace the resource hooks below.
class TSY_ChangDiOrderDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_ChangDiOrderDlg(QWidget* parent = nullptr);

    QString ChangDiCode; // the venue to start with; empty from the list page

    QLabel* lblSPH;
    QLineEdit* edtSPH;
    QToolButton* btnSPH;
    QTreeWidget* tv;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QTableWidget* grdVenues; // 本次预订的场地
    QTableWidget* grdBooked; // 已被预订的场地信息
    QLineEdit* edtCardCode;
    QToolButton* btnReadCard;
    QLineEdit* edtMemberName;
    QLineEdit* edtPhone;
    QLineEdit* edtBeginTime;
    QLineEdit* edtXSS;
    QLineEdit* edtEndTime;
    QPlainTextEdit* mm1;

    const QString& bookedNumber() const { return number_; }
    QStringList bookedVenues() const;

    void FillVenueTree();
    void edtSPHKeyDown();
    void edtSPHButtonClick();
    void tvDblClick();
    void btnDelClick();
    void LoadBookingMember(const QString& text);
    void btnReadCardClick();
    void edtXSSChange();
    void btnOKClick();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

    // The resource hooks: the resources offered at opening (venues: the tree and the venue to
    // start with), the refusal of a typed code (empty: bookable, `name` set), the booking
    // shown in the information panel for a resource added from the offer, and the add button.
    virtual void fillResources();
    virtual QString resourceRefusal(const QString& code, QString* name);
    virtual void showBookingOf(const QString& code);
    virtual void addSelected();
    // Appends a resource to the booked ones unless listed already.
    void addVenue(const QString& code, const QString& name);

    const BookingKind* kind_;
    QVBoxLayout* pnlLeft; // the code box row and the resources offered

private:
    std::optional<VenueMember> member_;
    QString medium_;
    QString number_;
};

} // namespace vadu::frontdesk
