#pragma once

#include "orderdesk/checkouts/BillListsDialog.h"

namespace vadu::orderdesk {

// "并单结账": merges further open bills into the checkout. Left "未结手牌" offers the main bills
// of other groups and the bills outside any group; right "合并结账" holds the chosen ones. OK
// merges them (one transaction) and leaves the checkout's group in ResultMergevouCode.
class TSY_BingDanDlg : public BillListsDialog {
    Q_OBJECT
    Q_PROPERTY(QString BillVouCode MEMBER BillVouCode)
    Q_PROPERTY(QString GroupMergevouCode MEMBER GroupMergevouCode)
    Q_PROPERTY(QString ResultMergevouCode MEMBER ResultMergevouCode)

public:
    explicit TSY_BingDanDlg(QWidget* parent = nullptr);

    QString BillVouCode;        // the checkout's bill
    QString GroupMergevouCode;  // the checkout's group, empty for a single bill
    QString ResultMergevouCode; // after OK: the group of the merged checkout

    QTableWidget* mtBD;

    void btnOKClick() override;

protected:
    void loadLists() override;
};

} // namespace vadu::orderdesk
