#pragma once

#include "framework/pages/Refusal.h"
#include "framework/pages/TBase_WorkFrm.h"

#include <functional>

namespace vadu::framework {
class DataGrid;
}

namespace vadu::admin {

// The shape of the user and role lists: one read-only grid over MainData with a row-count
// footer; only 新增, 编辑 and 删除 (as far as the rights allow); a double-click edits when
// 编辑 is shown; the rows are read when the page is shown.
class AdminListPage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    AdminListPage(const QString& caption, QWidget* parent);

    framework::DataGrid* grid() const { return grid_; }
    void readQuery(const TakenCriteria& criteria) override;

protected:
    void FormShow() override;
    // Creates the grid once MainData is set up (descendants call it from their constructor).
    void createGrid();
    // Opens the page's detail dialog over MainData in "Insert" or "Edit" mode, under the
    // page's rights.
    template <class Dialog> void openDetailDialog(const QString& mode) {
        Dialog dialog(this);
        dialog.setPageRights(pageRights());
        dialog.EditQuery = MainData;
        dialog.OpenMode = mode;
        dialog.exec();
    }
    // Whether MainData has a current row to edit; says "没有可编辑数据!" when it has none.
    bool hasRowToEdit();
    // The delete of MainData's current row: `check`, the question "是否删除此数据？", then
    // `check` again inside the transaction of the delete.
    framework::PageStep checkedRowDelete(std::function<framework::Check()> check);

private:
    framework::DataGrid* grid_ = nullptr;
};

} // namespace vadu::admin
