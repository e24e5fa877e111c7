#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "orderdesk/trainerbook/TrainerBoard.h"
#include "orderdesk/trainerbook/TrainerBookingFilter.h"

class QButtonGroup;
namespace vadu::framework {
class EntryDateEdit;
}
class QLineEdit;

namespace vadu::framework {
class DataGrid;
class DateFilter;
class GridFooter;
} // namespace vadu::framework

namespace vadu::frontdesk {
class VenueGridView;
}
namespace vadu::stock {
class PickerEdit;
}

namespace vadu::orderdesk {

// "私教预订": the list of trainer bookings with its query panel, and under it the board
// "私教预订状态图" of one date (one row per trainer, one column per ten minutes). Bookings are
// added with the booking dialog (新增) and cancelled (取消).
class TSY_PrivateTeachOrder : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_PrivateTeachOrder(QWidget* parent = nullptr);

    framework::DataGrid* DataGridDBTableView1;
    framework::GridFooter* footer;
    framework::EntryDateEdit* edtFindDate; // the board's date
    frontdesk::VenueGridView* StrGrid;

    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    framework::DateFilter* edtDzBegDate;
    framework::DateFilter* edtDzEndDate;
    framework::DateFilter* edtYDQJ;
    QLineEdit* edtMemberCode;
    QLineEdit* edtKeRenName;
    stock::PickerEdit* edtSec;
    stock::PickerEdit* edtPnl;
    stock::PickerEdit* edtDJYH;
    stock::PickerEdit* edtCardType;
    QButtonGroup* grpMemType;

    TrainerBookingFilter filter() const;

    void actInsetExecute() override;
    void readQuery(const TakenCriteria& criteria) override;

    // Reads the trainers and the bookings of the board's date and rebuilds the board; a
    // failure leaves the board as it was.
    void LoadBookings();
    void edtSecButtonClick();
    void edtPnlButtonClick();

protected:
    // 删除 cancels the current booking after "是否取消私教[…]此次的预订？".
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    GridSettings settings_;
};

} // namespace vadu::orderdesk
