#pragma once

#include "framework/screens/TBaseDialog_frm.h"

namespace vadu::framework {
class EntryDateEdit;
}
class QLabel;
class QLineEdit;

namespace vadu::members {

class CardSlot;

// "卡维护": one operation on one card, fixed by the opener in OperationCode: "DJ" freeze,
// "JH" activate (the card's password is asked), "GS" report lost, "XQ" extend validity.
class THY_MemWhDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit THY_MemWhDlg(QWidget* parent = nullptr);

    QString OperationCode;

    CardSlot* cardSlot;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardYuE;
    QLineEdit* edtCardType;
    QLineEdit* edtCardJiFen;
    QLineEdit* edtCardEndDate;
    QLabel* lbl10;
    framework::EntryDateEdit* edtvouDate;
    QLabel* lbl8;
    framework::EntryDateEdit* edtXQ;
    QLabel* lbl5;
    QLineEdit* edtPwd;

    void btnOKClick();

protected:
    void FormShow() override;
};

} // namespace vadu::members
