#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "frontdesk/venues/BookingList.h"
#include "frontdesk/venues/VenueGrid.h"

class QButtonGroup;
namespace vadu::framework {
class EntryDateEdit;
}
class QLineEdit;
class QTreeWidget;

namespace vadu::framework {
class DateFilter;
class DataGrid;
} // namespace vadu::framework
namespace vadu::stock {
class PickerEdit;
}

namespace vadu::frontdesk {

class VenueGridView;

// "场地预订": the venue bookings, listed with their query panel, added through the booking
// dialog and cancelled ("取消"); below them "场地预订状况图", the time grid of one day for the
// venues of the type chosen in the tree.
class TSY_ChangDiOrder : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_ChangDiOrder(QWidget* parent = nullptr);

    framework::DataGrid* grdList;
    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    framework::DateFilter* edtDzBegDate;
    framework::DateFilter* edtDzEndDate;
    framework::DateFilter* edtYDQJ;
    QLineEdit* edtMemberCode;
    QLineEdit* edtKeRenName;
    stock::PickerEdit* edtChangDiLX;
    stock::PickerEdit* edtChangDi;
    stock::PickerEdit* edtDJYH;
    stock::PickerEdit* edtCardType;
    QButtonGroup* grpMemType;

    QTreeWidget* tv;
    framework::EntryDateEdit* edtFindDate;
    VenueGridView* StrGrid;

    BookingListFilter currentFilter() const;
    // The venue type the grid shows ("ALL" for every type).
    const QString& gridType() const { return gridType_; }

    void actInsetExecute() override;

    void FillVenueTypeTree();
    // The grid's date or venue type changed: the page's query runs again.
    void edtFindDateChange();
    void tvChange();

protected:
    // 删除 cancels the current booking after "是否取消场地[…]此次的预订？".
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    // The list with the panel's filters, then the grid of edtFindDate's day for the venue type
    // chosen in the tree.
    void readQuery(const TakenCriteria& criteria) override;
    // The grid's date is a criterion of the page's query beside the panel's.
    QWidgetList queryCriteria() const override;

private:
    // Reads and draws the grid of the chosen day for a venue type ("ALL": every type).
    void LoadVenueGrid(const QString& typeCode);

    GridSettings settings_;
    QString gridType_ = QStringLiteral("ALL");
};

} // namespace vadu::frontdesk
