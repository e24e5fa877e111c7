#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <vector>

class QTabWidget;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::members {

class MemberQueryPanel;

// "卡查询": finds members of one card kind at a time (one tab per kind) with the member
// pages' query panel and opens the member detail of the selected member (明细, or a
// double-click). It reads only.
class THY_CardQuery : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit THY_CardQuery(QWidget* parent = nullptr);

    // The kind of the active tab: '1' 储值卡, '2' 计次卡, '3' 时段卡.
    QString MemberType = QStringLiteral("1");

    QTabWidget* Pgc;
    MemberQueryPanel* queryPanel() const { return query_; }
    framework::DataGrid* grid(int tab) const { return grids_.at(size_t(tab)); }

    void readQuery(const TakenCriteria& criteria) override;
    void PgcChange(int index);

protected:
    // 审核 (明细) opens the member detail dialog.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    // Opens the member detail of the current row (the hook lets tests look at the dialog).
    void openDetail();

    MemberQueryPanel* query_;
    std::vector<framework::DataGrid*> grids_;
};

} // namespace vadu::members
