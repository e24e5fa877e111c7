#pragma once

#include "framework/pages/SetupGridPage.h"

namespace vadu::admin {

// "班次资料": the cashier shifts, "HH:mm" start and end; a shift across midnight has a start
// later than its end.
class TSys_BanCiZLfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSys_BanCiZLfrm(QWidget* parent = nullptr);

private:
    void MainDataBeforePost(framework::DataSet& ds);
    void MainDataBeforeDelete(framework::DataSet& ds);
};

} // namespace vadu::admin
