#pragma once

#include "orderdesk/checkouts/BillListsDialog.h"

namespace vadu::orderdesk {

// "拆单结账": splits bills off the checkout's merge group so that they are paid first. Left
// "并单的手牌" lists the group's bills (the main bill on the tip colour in red), right
// "拆分出需先结账的手牌" the chosen ones; one bill always stays on the left. OK splits them (one
// transaction) and leaves the bill and group the checkout continues with in ResultVouCode and
// ResultMergevouCode.
class TSY_ChaiDanDlg : public BillListsDialog {
    Q_OBJECT
    Q_PROPERTY(QString BillVouCode MEMBER BillVouCode)
    Q_PROPERTY(QString GroupMergevouCode MEMBER GroupMergevouCode)
    Q_PROPERTY(QString ResultVouCode MEMBER ResultVouCode)
    Q_PROPERTY(QString ResultMergevouCode MEMBER ResultMergevouCode)

public:
    explicit TSY_ChaiDanDlg(QWidget* parent = nullptr);

    QString BillVouCode;        // the checkout's bill (its lock moves with the checkout)
    QString GroupMergevouCode;  // the checkout's group
    QString ResultVouCode;      // after OK: the bill the checkout continues with
    QString ResultMergevouCode; // after OK: its group, empty for a single bill
    bool MainMoved = false;     // the main bill is on the right

    QTableWidget* mtCD;

    void btnAddClick() override;
    void btnDelClick() override;
    void btnOKClick() override;

protected:
    void FormShow() override;
    void loadLists() override;

private:
    void updateMainMoved();
    QString mainBill_;
};

} // namespace vadu::orderdesk
