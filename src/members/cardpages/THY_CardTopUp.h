#pragma once

#include "members/cardpages/CardLogPage.h"

class QLabel;
class QTabBar;

namespace vadu::members {

// "卡充值": the recharges of the card ledger, one tab per card kind (储值卡, 计次卡, 时段卡), with
// the payment split of the current recharge below; "充值" (the page's 审核, shown and enabled
// only as the page's rights give 审核) opens the tab's recharge dialog.
class THY_CardTopUp : public CardLogPage {
    Q_OBJECT

public:
    explicit THY_CardTopUp(QWidget* parent = nullptr);

    QTabBar* Pgc;
    framework::DataSet* qryDetail;
    framework::DataGrid* DataGridDetail;

    // The member kind of the active tab: "1", "2" or "3".
    QString pageKind() const;
    void PgcChange(int index);

protected:
    // 审核 (充值) opens the recharge dialog of the page's kind.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    QString baseSql(QVariantMap& binds) const override;

private:
    void openRecharge();
    void showKindSums();
    QList<QLabel*> sumFooters_;
};

} // namespace vadu::members
