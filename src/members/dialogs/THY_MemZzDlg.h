#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QLineEdit;

namespace vadu::members {

class CardSlot;

// "会员转帐": moves stored value from the giving card (its password authorises it) to the
// receiving card; two "ZZ" ledger rows in one transaction.
class THY_MemZzDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit THY_MemZzDlg(QWidget* parent = nullptr);

    CardSlot* zzCardSlot; // the giving card: edtZzCardCode, btnZzReadCard
    QLineEdit* edtZzMemberName;
    QLineEdit* edtZzCardType;
    QLineEdit* edtZzCardYuE;
    CardSlot* cardSlot; // the receiving card: edtCardCode, btnReadCard
    QLineEdit* edtMemberName;
    QLineEdit* edtCardType;
    QLineEdit* edtCardYuE;
    QLineEdit* edtZzMoney;
    QLineEdit* edtZzPwd;

    void btnOKClick();

protected:
    void FormShow() override;
};

} // namespace vadu::members
