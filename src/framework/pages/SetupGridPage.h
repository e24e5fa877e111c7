#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <functional>

namespace vadu::framework {

class DataGrid;
class RowHighlightDelegate;

// A single-grid maintenance page: rows are added and edited in the grid itself with the
// generic 新增, 编辑, 删除, 保存 and 取消; 查询, 审核 and 反审 are hidden; a row-count footer.
class SetupGridPage : public TBase_WorkFrm {
    Q_OBJECT

public:
    SetupGridPage(const QString& caption, QWidget* parent);

    DataGrid* grid() const { return grid_; }
    void actInsetExecute() override;
    void actEditExecute() override;

protected:
    void FormShow() override;
    // Creates the grid once MainData is set up; `highlighted` picks rows drawn as built-in.
    void createGrid(std::function<bool(int row)> highlighted = {});
    RowHighlightDelegate* delegate() const { return delegate_; }
    // Puts the focus on the current row's cell of a field (after the running post).
    void editCell(const QString& field);
    void focusCell(const QString& field);

private:
    DataGrid* grid_ = nullptr;
    RowHighlightDelegate* delegate_ = nullptr;
};

} // namespace vadu::framework
