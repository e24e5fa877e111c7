#pragma once

#include "frontdesk/pages/VisitListPage.h"

class QPushButton;

namespace vadu::frontdesk {

// "客人离场": members leave by swiping their card; the visit is marked left and checked out
// and its wristband, venue and (when the workstation frees lockers at leaving) locker freed.
class TSY_KRLC : public VisitListPage {
    Q_OBJECT

public:
    explicit TSY_KRLC(QWidget* parent = nullptr);

    QPushButton* btn1;
    // The wait after a leave that keeps the hint readable before the list is reloaded.
    int leaveDelayMs = 1000;

    void LeaveByCard();

protected:
    void FormShow() override;
    void submitCode() override { LeaveByCard(); }
};

// The columns the leaving pages show (the not-yet-left page puts 是否结帐 first).
void showLeavingColumns(framework::DataGrid* grid, bool withCheckOutMark);

} // namespace vadu::frontdesk
