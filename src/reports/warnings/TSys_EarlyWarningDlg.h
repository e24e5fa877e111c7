#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "reports/analysis/EarlyWarnings.h"

#include <array>

class QTabWidget;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::reports {

// 预警信息: the members and locker rentals that need attention (birthdays this month, low
// balances, high points, cards about to end, members who no longer come, rentals about to
// end), by the thresholds of the system parameters. A double-click opens the member detail
// of the row's card (on the locker list only for a row with a card number). It only reads.
class TSys_EarlyWarningDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_EarlyWarningDlg(QWidget* parent = nullptr);

    QTabWidget* pageControl;
    framework::DataSet* list(WarningList which) const { return lists_[size_t(which)]; }
    framework::DataGrid* grid(WarningList which) const { return grids_[size_t(which)]; }

    // Opens the member detail for the current row of a list.
    void listDoubleClick(WarningList which);

protected:
    void FormShow() override;

private:
    std::array<framework::DataSet*, kWarningListCount> lists_{};
    std::array<framework::DataGrid*, kWarningListCount> grids_{};
};

} // namespace vadu::reports
