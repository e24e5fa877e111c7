#pragma once

#include "framework/dataset/DataGrid.h"
#include "framework/pages/Refusal.h"
#include "framework/pages/TBase_WorkFrm.h"

#include <functional>
#include <vector>

class QTabWidget;

namespace vadu::framework {

class RowHighlightDelegate;

// A maintenance page of grids edited in place: one grid over MainData (createGrid), or a
// page control of several tabs with one grid and dataset each (addGridTab), or grids the page
// places itself (makeGrid). The generic 新增, 编辑, 删除, 保存 and 取消 act on the dataset of
// the focused grid; switching tabs moves the focus to that tab's grid. 查询, 审核 and 反审 are
// hidden. Every dataset is read-only while browsing and the datasets of the grids are opened
// on show in the order the grids were made (details follow their masters).
//
// Every post of an edited grid's dataset (保存, a row left, a list reloaded) asks the page's
// 保存 right as it stands now; a refusal keeps the row for correction.
//
// A dataset may carry a duplicate check: when its post fails in the database (another
// workstation saved the same key after the page's own check passed), the check runs again
// and its refusal is shown instead of the database's message; the row stays for correction.
class SetupGridPage : public TBase_WorkFrm {
    Q_OBJECT

public:
    SetupGridPage(const QString& caption, QWidget* parent);

    // The grid of MainData (the first grid made when MainData has none).
    DataGrid* grid() const;
    DataGrid* gridFor(const DataSet* dataSet) const;
    QTabWidget* tabs() const { return tabs_; }

    // 新增 with the focus in a list the page does not change acts on the page's one grid of
    // rows it changes (or, with none or several, says to choose one).
    void actInsetExecute() override;
    void actEditExecute() override;
    void actSaveExecute() override;
    // "请先选中要新增记录的表格!"
    static QString chooseGridText();

    using DuplicateCheck = std::function<Check(DataSet&)>;
    void setDuplicateCheck(DataSet* dataSet, DuplicateCheck check);

protected:
    void FormShow() override;
    // The single grid over MainData filling the page, with a row-count footer.
    // `highlighted` picks rows drawn as built-in.
    void createGrid(std::function<bool(int row)> highlighted = {});
    // A tab of the page control (made on first use) holding a grid over `dataSet`, with a
    // row-count footer when `rowCountFooter` is set.
    DataGrid* addGridTab(DataSet* dataSet, const QString& title, bool rowCountFooter = true);
    // A grid over `dataSet` that the page lays out itself: editable, or a list of rows to
    // choose from (a master beside its edited details).
    DataGrid* makeGrid(DataSet* dataSet, QWidget* parent,
                       std::function<bool(int row)> highlighted = {},
                       DataGrid::Mode mode = DataGrid::Mode::Editable);
    // The cell delegate of a dataset's grid (MainData's by default), for editor lengths.
    RowHighlightDelegate* delegate(const DataSet* dataSet = nullptr) const;
    // An edit of a panel that shows a field of a dataset: refusals about the field send the
    // focus there instead of to the grid's cell.
    void setFieldEditor(DataSet* dataSet, const QString& field, QWidget* editor);
    // Puts the focus on the field's panel edit, or on the current row's cell of the field in
    // the current dataset's grid (after the running post).
    void editCell(const QString& field);
    void focusCell(const QString& field);
    // Shows a refusal, sends the operator to its field and abandons the dataset's step.
    [[noreturn]] void refuse(const Refusal& refusal);

private:
    struct GridEntry {
        DataSet* dataSet;
        DataGrid* grid;
        RowHighlightDelegate* delegate;
    };
    const GridEntry* entryOf(const DataSet* dataSet) const;
    // Moves the action from a list the page does not change to its edited grid; false (told)
    // when there is no single one.
    bool turnToEditedGrid();

    std::vector<GridEntry> grids_;
    std::vector<std::pair<DataSet*, DuplicateCheck>> duplicateChecks_;
    struct FieldEditor {
        DataSet* dataSet;
        QString field;
        QWidget* editor;
    };
    std::vector<FieldEditor> fieldEditors_;
    QTabWidget* tabs_ = nullptr;
};

} // namespace vadu::framework
