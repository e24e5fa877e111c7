#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QLineEdit;

namespace vadu::orderdesk {

// "私教转让": moves a purchase to another member card with the password of the card that
// gives it. The purchase page sets the purchase's values before showing it; OK closes it
// after the transfer.
class TSY_ZRSJDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_ZRSJDlg(QWidget* parent = nullptr);

    QString vouCode;
    QString CardCode;
    QString MemberName;
    QString Pname;
    double wUseNumber = 0;

    QLineEdit* edtOldCardCode;
    QLineEdit* edtOldMemberName;
    QLineEdit* edtOldUseNumber;
    QLineEdit* edtOldPname;
    QLineEdit* edtCardCode;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardType;
    QLineEdit* edtMemberType;
    QLineEdit* edtZRPwd;

    // Looks the typed number up (Enter in the card box); true when the card may receive.
    bool LookupTransferCard(const QString& number);
    void btnOKClick();
    // The card number of the last successful lookup; empty when none.
    const QString& foundCard() const { return foundCard_; }

protected:
    void FormShow() override;

private:
    void clearFound();
    QString foundCard_;
};

// The name of a card kind: "储值卡", "计次卡", "时段卡"; empty for any other code.
QString memberTypeName(const QString& memberType);

} // namespace vadu::orderdesk
