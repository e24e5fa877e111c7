#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/pages/PageStep.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/screens/TBase_frm.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <optional>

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
//
// The dialog works under the rights of the page that opened it: 连增 needs the page's 新增,
// 保存 its 保存 and Ctrl+D its 删除. The opener hands the page's rights string over
// (`setPageRights`); without it the rights of the page that owns the dialog apply, and a
// dialog without either may neither add, save nor delete. An action the rights refuse is
// hidden and disabled, and the actions check the rights again when they run, through the
// owning page's reading of them as stored now. A save asks at the moment it writes: each
// dialog's save asks `saveRightGranted` first, and every post of EditQuery while the dialog
// is shown asks again (a grid row left, a row stored before another step), so no way to a
// stored row passes a user whose rights were taken meanwhile.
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
    // Ctrl+D: asks the page's 删除 right, then runs the dialog's deleteStep (runPageStep) under
    // that right, asked again inside the delete's transaction. Final: a dialog describes its
    // delete, it never writes one past the right.
    virtual void actDeleteExecute() final;
    virtual void actCloseExecute();

    void reject() override;

    // The rights string of the page that opened the dialog (characters 2 and 4 govern 连增
    // and 删除, as on the page's toolbar).
    void setPageRights(const QString& rights);
    // Whether the page's rights allow adding, saving or deleting rows here.
    bool mayInsert() const;
    bool maySave() const;
    bool mayDelete() const;

protected:
    // What the dialog's 删除 does (PageStep); an empty step, the default, does nothing.
    virtual PageStep deleteStep() { return {}; }

    // Starts a new row in EditQuery. Refuses with "请先保存!" while a row is pending and shows
    // the dataset's message when no row can be started; true when the new row is open.
    bool appendRow();
    // Posts the pending row of EditQuery; a refusal shows "保存失败!" with the reason.
    bool postRow();
    // For a dialog's own save, before its checks: says "没有此功能的操作权限!" and answers
    // false when the page's rights, read as stored now, do not allow saving.
    bool saveRightGranted();
    // For a dialog's own delete: says "没有此功能的操作权限!" and answers false when the
    // page's rights do not allow deleting.
    bool deleteRightGranted();
    // A right-aligned caption for the content panel; a required field's gets a red star.
    QLabel* fieldLabel(const QString& text, bool required = false);

    void closeByEscape() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The rights handed over, else those of the owning page; empty (nothing allowed) without.
    QString effectiveRights() const;
    // Asks at the moment of use: the owning page reads its rights as stored now, and the
    // rights in force must allow `which`; a refusal says "没有此功能的操作权限!".
    bool grantedNow(TBasePage_frm::PageAction which);
    // Hides and disables what the rights refuse; never shows an action a dialog hid itself.
    void applyPageRights();
    // Makes every post of EditQuery while the dialog is shown ask saveRightGranted (once per
    // dataset; the check outlives no dialog).
    void guardPosts();

    std::optional<QString> rights_;
    QToolBar* toolBar_;
    QVBoxLayout* contentLayout_;
    bool closing_ = false;
    QPointer<DataSet> guarded_;
};

} // namespace vadu::framework
