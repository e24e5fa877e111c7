#pragma once

#include "framework/pages/TBase_PageDetailfrm.h"

namespace vadu::framework {
class DataGrid;
}

namespace vadu::admin {

// "通用信息设置": the notice pages' numbers and names in a grid over the notice page's
// dataset, with 连增, 删除, 保存 and 关闭.
class TSys_HotelHintDlg : public framework::TBase_PageDetailfrm {
    Q_OBJECT

public:
    explicit TSys_HotelHintDlg(QWidget* parent = nullptr);

    framework::DataGrid* grid = nullptr;

    void actInsetExecute() override;
    void actSaveExecute() override;

protected:
    // The current page of notices.
    framework::PageStep deleteStep() override;
    void FormShow() override;
};

} // namespace vadu::admin
