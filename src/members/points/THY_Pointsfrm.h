#pragma once

#include "framework/pages/SetupGridPage.h"

class QPushButton;

namespace vadu::members {

// "积分礼品": the catalogue of gifts that members obtain for their card points, one grid
// edited in place. The item and unit pickers fill a row being edited.
class THY_Pointsfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit THY_Pointsfrm(QWidget* parent = nullptr);

    framework::DataGrid* DataGridDBTableView2;
    QPushButton* btnPickItem;
    QPushButton* btnPickUnit;

    // Pickers of the code cells; they do nothing while the row is not being edited. True
    // when a value was taken.
    bool DataGridDBTableView2ItemCodePropertiesButtonClick();
    bool DataGridDBTableView2UnitCodePropertiesButtonClick();

private:
    framework::Check check(framework::DataSet& d) const;
};

} // namespace vadu::members
