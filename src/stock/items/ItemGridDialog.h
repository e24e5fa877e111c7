#pragma once

#include "framework/pages/Refusal.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <functional>

class QAction;
class QToolBar;

namespace vadu::framework {
class DataGrid;
class DataSet;
class RowHighlightDelegate;
} // namespace vadu::framework

namespace vadu::stock {

// A dialog of the item master over one per-item table: a toolbar "增加", "删除", "保存",
// "关闭" over one grid edited in place, writing each row at once (the base's OK and Cancel
// are hidden). A row is posted by "保存" or by moving off it, after the dialog's check;
// "保存" reports "保存成功!" or, after the reason, "保存失败!". Enter moves to the next cell. A
// value still in an open cell editor is taken before a save or a new row; a refused one stops
// them. "关闭" and Esc with a row or a value not saved ask "数据未保存,是否保存?": Yes runs
// "保存" and closes once it saved. "增加", "保存" and "删除" follow the rights of the page that
// opens the dialog (setPageRights): without them they are hidden and refused. A row is stored
// only while the rights, read as stored now, allow saving: "保存" asks, and so does every post
// (a row left).
class ItemGridDialog : public TBaseDialog_frm {
    Q_OBJECT

public:
    ItemGridDialog(const QString& itemCode, const QString& itemName, QWidget* parent);

    framework::DataSet* dataSet() const { return data_; }
    framework::DataGrid* grid() const { return grid_; }
    QAction* actAdd;
    QAction* actDelete;
    QAction* actSave;
    QAction* actClose;

    // The opening page's rights string: its 新增, 保存 and 删除 characters govern "增加",
    // "保存" and "删除".
    void setPageRights(const QString& rights);

    void save();
    void deleteRow();

protected:
    // Creates the grid over `data` once its query is set up; `check` runs before every post
    // and again when the database refused a row (another workstation saved the key first).
    void setUp(framework::DataSet* data,
               std::function<framework::Check(framework::DataSet&)> check);
    framework::RowHighlightDelegate* delegate() const { return delegate_; }
    void FormShow() override;
    // Yes to the question on closing: "保存"; true when nothing is left unsaved.
    bool saveUnsavedWork() override;
    virtual void addRow() = 0;
    // Whether the page's rights allow adding (saving, deleting) rows, the owning page asked as
    // its rights stand now; a refusal is shown.
    bool addRightGranted();
    bool saveRightGranted();
    bool deleteRightGranted();

    QString itemCode_;
    QString itemName_;

private:
    framework::DataSet* data_ = nullptr;
    framework::DataGrid* grid_ = nullptr;
    framework::RowHighlightDelegate* delegate_ = nullptr;
    std::function<framework::Check(framework::DataSet&)> check_;
    QToolBar* toolBar_;
    QString rights_;
};

} // namespace vadu::stock
