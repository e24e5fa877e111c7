#pragma once

#include "members/cardpages/CardLogPage.h"

namespace vadu::members {

// "卡转账": the transfer rows ("ZZ") of the card ledger, two per transfer; "转账" opens the
// transfer dialog.
class THY_CardTransfer : public CardLogPage {
    Q_OBJECT

public:
    explicit THY_CardTransfer(QWidget* parent = nullptr);

protected:
    // 审核 (转账) opens the transfer dialog.
    framework::PageStep stepOf(PageAction which) override;
    QString baseSql(QVariantMap& binds) const override;
};

} // namespace vadu::members
