#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/screens/TBase_frm.h"

#include <QAction>
#include <QDialog>
#include <QPointer>

class QLabel;
class QToolBar;
class QVBoxLayout;

namespace vadu::framework {

// Base of the detail dialogs that edit one row of a list page's dataset. The opener sets
// `EditQuery` (its own dataset) and `OpenMode` ("Insert" or "Edit") before showing it, so a
// row posted here shows in the page at once. Buttons 连增 (Ctrl+I), 保存 (Ctrl+S) and 关闭
// (Esc), and an action without a button for Ctrl+D. Closing with a pending row asks
// "数据未保存,是否保存?": Yes saves and stays, No drops the change and closes; closing by the
// window frame asks the same, so no row is ever left pending in the page.
class TBase_PageDetailfrm : public TBase_frm {
    Q_OBJECT

public:
    explicit TBase_PageDetailfrm(const QString& caption, QWidget* parent = nullptr);

    QPointer<DataSet> EditQuery;
    QString OpenMode;

    QAction* actInset;
    QAction* actSave;
    QAction* actClose;
    QAction* actDelete;
    // The content panel under the buttons.
    QWidget* rzPnl;
    QVBoxLayout* contentLayout() const { return contentLayout_; }

    virtual void actInsetExecute() {}
    virtual void actSaveExecute() {}
    virtual void actDeleteExecute() {}
    virtual void actCloseExecute();

    void reject() override;

protected:
    // Starts a new row in EditQuery. Refuses with "请先保存!" while a row is pending and shows
    // the dataset's message when no row can be started; true when the new row is open.
    bool appendRow();
    // Posts the pending row of EditQuery; a refusal shows "保存失败!" with the reason.
    bool postRow();
    // A right-aligned caption for the content panel; a required field's gets a red star.
    QLabel* fieldLabel(const QString& text, bool required = false);

    void closeByEscape() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolBar* toolBar_;
    QVBoxLayout* contentLayout_;
    bool closing_ = false;
};

} // namespace vadu::framework
