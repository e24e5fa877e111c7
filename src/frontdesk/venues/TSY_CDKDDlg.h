#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/venues/VenueOpening.h"

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vadu::frontdesk {

// "场地开单": opens a bill on one venue, with an optional member card, wristband and locker,
// the opening time and the expected leave time. Confirming runs openVenueBill.
class TSY_CDKDDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_CDKDDlg(QWidget* parent = nullptr);

    QString ChangDiCode; // set by the venue board

    QLineEdit* edtCDH;
    QLineEdit* edtSPH;
    QToolButton* btnSPH;
    QLineEdit* edtCWG;
    QToolButton* btnCWG;
    QLineEdit* edtCardCode;
    QToolButton* btnReadCard;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardType;
    QLineEdit* edtCardYuE;
    QLabel* imgMember;
    QLineEdit* edtBeginTime;
    QLineEdit* edtXSS;
    QLineEdit* edtEndTime;
    QLineEdit* edtBDXM;
    QLineEdit* edtBDXMM;

    // The member the last lookup accepted (none after a refusal).
    const std::optional<VenueMember>& member() const { return member_; }
    // The bill written by the last confirmation.
    const QString& openedBill() const { return bill_; }

    void LoadVenueMember(const QString& text);
    void btnReadCardClick();
    void edtSPHButtonClick();
    void edtCWGButtonClick();
    void edtCWGKeyDown();
    void edtXSSChange();
    void btnOKClick();

protected:
    void FormShow() override;

private:
    void clearMember();
    std::optional<VenueMember> member_;
    bool looked_ = false;
    QString lookedCard_;
    QString medium_;
    QString bill_;
};

} // namespace vadu::frontdesk
