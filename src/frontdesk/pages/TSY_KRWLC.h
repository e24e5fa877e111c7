#pragma once

#include "frontdesk/pages/VisitListPage.h"

namespace vadu::frontdesk {

// "未离场客人": every visit still on the premises with its checkout mark; "离场" lets the
// selected checked-out visit leave, "清场" all checked-out visits (right isItemCancel), and a
// typed wristband or venue code lets its visit leave.
class TSY_KRWLC : public VisitListPage {
    Q_OBJECT

public:
    explicit TSY_KRWLC(QWidget* parent = nullptr);

    int leaveDelayMs = 1000;

    void LeaveByTypedCode();

protected:
    // 反审 (离场) lets the current visit leave; 审核 (清场) lets every settled visit leave after
    // "此操作只处理已结账单据,确定要清场吗?". Each visit leaves in its own transaction, which asks
    // the right the action was pressed under.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    void submitCode() override { LeaveByTypedCode(); }

private:
    void leaveCurrent();
    void clearAll();
    bool freeLockerOnSingleLeave() const;
};

} // namespace vadu::frontdesk
