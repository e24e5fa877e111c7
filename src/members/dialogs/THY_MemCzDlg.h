#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QLineEdit;

namespace vadu::framework {
class LineGatherer;
}

namespace vadu::members {

class CardSlot;

// "储值卡充值": recharges a stored-value card from payment lines; a recharge's gift and
// commission follow the card type's tiers, a correction takes back its share of what stands. Opened
// with a preset card (the member page) or without.
class THY_MemCzDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit THY_MemCzDlg(QWidget* parent = nullptr);

    // The preset card before showing; afterwards the loaded card's number.
    QString CardCode;

    CardSlot* cardSlot;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardYuE;
    QLineEdit* edtCardType;
    framework::LineGatherer* payment;

    void btnOKClick();

protected:
    void FormShow() override;
};

} // namespace vadu::members
