#pragma once

#include "framework/pages/SetupGridPage.h"

namespace vadu::orderdesk {

// "私教价格": the price per hour of every staff member flagged as trainer, edited in place.
// Only the price can be changed (编辑, 保存, 取消); trainers are made on the staff pages.
class TSY_SJJGfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSY_SJJGfrm(QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

} // namespace vadu::orderdesk
