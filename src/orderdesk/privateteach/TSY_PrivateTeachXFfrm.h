#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QLabel;

namespace vadu::framework {
class DataGrid;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

class TrainingQueryPanel;
struct TrainingFilter;

// The consumption lines of the private-training hours: SQL of the list with the filter's
// conditions (values into `binds`), newest first.
QString consumptionListSql(const TrainingFilter& filter, QVariantMap& binds);

// "私教消费" (消费明细): lists and filters the consumptions and deletes one, giving its hours
// back to the purchase.
class TSY_PrivateTeachXFfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_PrivateTeachXFfrm(QWidget* parent = nullptr);

    framework::DataGrid* DataGridDBTableView2;
    framework::GridFooter* footer;
    TrainingQueryPanel* queryPanel;

    void readQuery(const TakenCriteria& criteria) override;

protected:
    // 删除 deletes the current consumption after "确认要删除私教[…]的消费吗?".
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
};

} // namespace vadu::orderdesk
