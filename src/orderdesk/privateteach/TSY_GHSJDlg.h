#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QLineEdit;
class QPushButton;

namespace vadu::orderdesk {

// "私教更换": gives a purchase to another trainer. The purchase page sets the purchase
// number and its current trainer before showing it; OK closes it after the change.
class TSY_GHSJDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_GHSJDlg(QWidget* parent = nullptr);

    QString vouCode;
    QString pnl;
    QString pname;

    QLineEdit* edtPnl;
    QLineEdit* edtPname;
    QLineEdit* edtNewPnl;
    QPushButton* btnPickPnl;
    QLineEdit* edtNewPname;

    // The pick list of the other trainers; true when one was taken.
    bool btnPickPnlClick();
    void btnOKClick();

protected:
    void FormShow() override;
};

} // namespace vadu::orderdesk
