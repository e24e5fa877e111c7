#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QGroupBox;
class QLineEdit;

namespace vadu::framework {
class LineGatherer;
}

namespace vadu::members {

class CardSlot;

// The count-card and period-card recharge: the wallet part ("钱包充值 F2", as the stored-value
// recharge) and the membership part (fee lines with uses or days, F3), each switched on by
// its box; each part posts its own "CZ" row, both in one transaction.
class THY_MemberShipCzDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    // `kind` "2" count card, "3" period card.
    THY_MemberShipCzDlg(const QString& kind, QWidget* parent = nullptr);

    QString CardCode;

    CardSlot* cardSlot;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardType;
    QGroupBox* grpQB;
    QLineEdit* edtCardYuE;
    framework::LineGatherer* wallet;
    QGroupBox* grpCS;
    QLineEdit* edtCardTime;    // count card
    QLineEdit* edtCardEndDate; // period card
    framework::LineGatherer* fee;
    QLineEdit* edtTimes;

    bool isCountCard() const { return kind_ == QLatin1String("2"); }
    void btnOKClick();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool cardLoaded();
    QString kind_;
};

class THY_JCKCzDlg : public THY_MemberShipCzDlg {
    Q_OBJECT
public:
    explicit THY_JCKCzDlg(QWidget* parent = nullptr);
};

class THY_SDKCzDlg : public THY_MemberShipCzDlg {
    Q_OBJECT
public:
    explicit THY_SDKCzDlg(QWidget* parent = nullptr);
};

} // namespace vadu::members
