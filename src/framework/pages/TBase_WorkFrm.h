#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/pages/TBasePage_frm.h"

#include <QPointer>
#include <QSet>
#include <memory>

class QMenu;
class QTableView;

namespace vadu::framework {

class DataGrid;

// Base of the list, maintenance, document and report pages. It owns the main dataset
// `MainData`, follows the dataset the operator is working on (the one of the focused grid
// or edit: `CurrentDataSet`), and gives the toolbar a generic behaviour on it: insert, edit,
// delete (after a question), save and cancel, the first three writing an operation-log row.
// 新增 and 编辑 begin the page's edit of the dataset (DataSet::beginEditSession), which lasts
// through row moves until 保存 or 取消; while it lasts only 保存 and 取消 are enabled, and 新增
// for a dataset shown in a grid (it posts the pending row and adds the next). The dataset in
// edit stays current wherever the focus goes, so 保存 and Ctrl+S act on it, and its grid
// carries the edit's mark. Export runs
// the export wizard, every grid of the page gets a menu to export, print and preview it (as far as
// the page's export and print rights go), and Enter moves to the next field (in a grid, to the next
// cell) except in memo edits.
//
// A dataset whose tag is above 0 is left alone by the generic actions: the page handles it.
// A delete asks its question and runs the dataset's before-delete checks first, with no
// transaction open, then deletes the row and writes its log row in one transaction. A failed
// save or delete shows the database's message (after the rollback) and keeps the operator's
// edits.
class TBase_WorkFrm : public TBasePage_frm {
    Q_OBJECT

public:
    explicit TBase_WorkFrm(const QString& caption, QWidget* parent = nullptr);

    DataSet* MainData;
    DataSet* CurrentDataSet() const { return current_; }

    // Makes the dataset of the focused control the current dataset (kept when the focus
    // is outside the page, on a control without a dataset, or while the current dataset is
    // in the page's edit and the focused one is not) and returns it.
    DataSet* GetCurrentDataSet();
    // Attaches the export, print and preview menu to a grid. Grids present when the page is
    // first shown are bound automatically.
    void BindGridPopup(QTableView* grid);
    // The grid's menu as the page's rights allow it: the export items with the export right,
    // printing and preview with the print right; nullptr when neither is granted.
    std::unique_ptr<QMenu> GridPopupMenu(QTableView* grid);

    // The grid of the page that shows a dataset (nullptr when none).
    QTableView* gridOf(const DataSet* dataSet) const;

    void actInsetExecute() override;
    void actEditExecute() override;
    void actSaveExecute() override;
    void actCancelExecute() override;
    void actExportExecute() override;
    void actPrintExecute() override;
    void actDesignExecute() override;

    // The grid menu's items.
    void ExporttoHtml1Click(QTableView* grid);
    void ExporttoExcle1Click(QTableView* grid);
    void ExporttoXML1Click(QTableView* grid);
    void ExporttoTextFile1Click(QTableView* grid);
    void PrintGrid1Click(QTableView* grid);
    void Preview1Click(QTableView* grid);

protected:
    // 删除: the current dataset's row (rowDeleteStep).
    PageStep stepOf(PageAction which) override;
    // The generic delete of `dataSet`'s current row: "没有可删除数据!" without one, the
    // question "是否删除此数据？", then the row and the page's operation-log row in one
    // transaction. Empty for no dataset, or one the page handles itself (tag above 0).
    PageStep rowDeleteStep(DataSet* dataSet);

    // Updates the toolbar from the current dataset's state.
    virtual void dsActiveStateChange();
    // Whether the operator is changing the dataset: a row pending, or the page's 新增 or 编辑
    // still open (rows already posted by a row move wait for 保存 or 取消 too).
    static bool isChanging(const DataSet* dataSet);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Writes the operation-log row of an insert ("3") or edit ("4") of the page; pages with
    // their own add and edit call it as the generic actions do.
    void logPageAction(const QString& actionCode);

    // Makes `dataSet` the one the generic actions and the toolbar follow.
    void setCurrent(DataSet* dataSet);
    // Makes every post of `dataSet` (保存, a row left, a list reloaded) ask the page's 保存 right
    // as it stands now; a refusal keeps the row. Each dataset is guarded once; the datasets of
    // the editable grids present at the first show are guarded then.
    void guardPostsBySaveRight(DataSet* dataSet);

private:
    // Whether the focus on a control of `dataSet` makes it the current dataset: not while
    // the current one is being changed and this one is not.
    bool followsFocusTo(const DataSet* dataSet) const;
    // The grids of the page that edit their rows in place.
    QList<DataGrid*> editableGrids() const;
    void exportGrid(QTableView* grid, int format);

    DataSet* current_ = nullptr;
    QMetaObject::Connection stateConnection_;
    bool gridsBound_ = false;
    QSet<const DataSet*> postsGuarded_;
};

} // namespace vadu::framework
