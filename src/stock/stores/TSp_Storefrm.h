#pragma once

#include "framework/pages/SetupGridPage.h"

namespace vadu::stock {

// "仓库资料": the stores on top and the spaces of the current store below, both edited in
// place; the toolbar acts on the grid that has the focus.
class TSp_Storefrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSp_Storefrm(QWidget* parent = nullptr);

    framework::DataSet* qryDetail;
};

} // namespace vadu::stock
