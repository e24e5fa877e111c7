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

    void actFanShenExecute() override; // 离场
    void actShenHeExecute() override;  // 清场
    void LeaveByTypedCode();

protected:
    void FormShow() override;
    void submitCode() override { LeaveByTypedCode(); }

private:
    bool freeLockerOnSingleLeave() const;
};

} // namespace vadu::frontdesk
