#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QLineEdit;

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::members {
class CardSlot;
}

namespace vadu::orderdesk {

// "私教消费": books hours of a card's private-training purchase after the card's password,
// then prints the consumption ticket. The card is typed (Enter) or read; the grid lists the
// card's purchases with hours left.
class TSY_SJXFDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_SJXFDlg(QWidget* parent = nullptr);

    members::CardSlot* cardSlot; // edtCardCode, btnReadCard
    QLineEdit* edtMemberName;
    QLineEdit* edtCardType;
    QLineEdit* edtCardYuE;
    framework::DataSet* qrySJGM;
    framework::DataGrid* gridSJGM;
    framework::GridFooter* footerSJGM;
    QLineEdit* edtUseNumber;
    QLineEdit* edtZzPwd;

    // Looks the number up and, when loaded, lists its purchases with hours left.
    bool LookupConsumeCard(const QString& number);
    void btnOKClick();

protected:
    void FormShow() override;

private:
    void openPurchases(const QString& cardCode);
};

} // namespace vadu::orderdesk
