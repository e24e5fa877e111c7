#pragma once

#include "framework/pages/PageRights.h"
#include "framework/pages/PageStep.h"
#include "framework/refusal/WriteRight.h"
#include "framework/screens/TBase_frm.h"

#include <QAction>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <array>

class QVBoxLayout;

namespace vadu::framework {

// Base of every module page, the screens the main window opens as tab pages. It gives the
// page the toolbar "工具栏" of eleven actions and a close button, the working area
// `pnlMain`, the query panel `pnlGongYChaX` (hidden until 查询, then centred on pnlMain with
// the keyboard in its first criterion; Tab and Enter lead from the last criterion on to 确定
// and 取消, and Enter on either presses it),
// and the page rights: when the page is created, each action is shown only when the
// logged-in user's rights string for the page's caption allows it. A hidden action is also
// disabled, so its shortcut does nothing, and no later enabling can bring it back. The rights
// are asked again whenever an action is used, so that a user disabled, or whose role is
// disabled, changed or deleted, while the page is open is refused from the next action on.
//
// The action handlers are hooks: descendants override them and call the inherited one. 删除,
// 审核 and 反审 are not: the base runs them (the right at the press, the question, then the
// write in one transaction that asks the right again), and a page describes what they do in
// `stepOf`.
class TBasePage_frm : public TBase_frm {
    Q_OBJECT

public:
    // The actions in rights order (characters 2 to 12 of the rights string).
    enum PageAction {
        Inset,
        Edit,
        Delete,
        Cancel,
        Save,
        Query,
        ShenHe,
        FanShen,
        Design,
        Export,
        Print,
    };

    // `caption` is the page's own caption: the key of its rights, its operation-log rows,
    // its report templates and its export file name.
    explicit TBasePage_frm(const QString& caption, QWidget* parent = nullptr);
    ~TBasePage_frm() override;

    QString caption() const { return windowTitle(); }

    QAction* actInset;
    QAction* actEdit;
    QAction* actDelete;
    QAction* actCancel;
    QAction* actSave;
    QAction* actQuery;
    QAction* actShenHe;
    QAction* actFanShen;
    QAction* actDesign;
    QAction* actExport;
    QAction* actPrint;
    QAction* actClose;
    QAction* action(PageAction which) const { return actions_[which]; }

    QToolBar* toolBar() const { return toolBar_; }
    QWidget* pnlMain;
    QFrame* pnlGongYChaX;
    QPushButton* btnOK;
    QPushButton* btnCanCel;
    // Where descendants put their filter fields (above the panel's two buttons).
    QWidget* queryFields() const { return queryFields_; }
    // The layout of pnlMain, for the page's own content.
    QVBoxLayout* mainLayout() const { return mainLayout_; }

    // Shows or hides the actions by the rights string of the page's caption.
    void ApplyPageRights();
    // The rights string the page last read (at creation, then at each action).
    const QString& pageRights() const { return rights_; }
    // Whether the rights last read allow the action (no database read: for what the page
    // shows, not for deciding whether an action runs).
    bool isPermitted(PageAction which) const { return permitted_[which]; }
    // Asks at the moment of use: reads the rights of the page's caption as stored now (the
    // user's and role's standing included), shows or hides the actions again when they
    // changed, and answers whether `which` is allowed; a refused action is told
    // "没有此功能的操作权限!". Every action of the toolbar asks before its handler runs. Rights
    // that cannot be read grant nothing: the database error is shown and the answer is false.
    bool rightGrantedNow(PageAction which);
    // The right of `which` on this page, for the operations of a dialog the action opens.
    WriteRight rightOf(PageAction which) const { return WriteRight::ofAction(caption(), which); }

    // Shows or hides an action (never beyond what the rights allow); hidden means disabled.
    void setActionVisible(PageAction which, bool visible);
    // Enables or disables a shown action; a hidden one stays disabled.
    void setActionEnabled(PageAction which, bool enabled);

    // Whether the page holds work that closing it would lose: a row being inserted, a row
    // edited with a change, an open cell editor or a refused typed value.
    virtual bool hasUnsavedWork() const;
    // Before the program ends or the clerk logs off: with work open asks "数据未保存,是否保存?";
    // Yes saves (true once nothing is left open; a refused save keeps the page and answers
    // false), No drops the work (true), 取消 stays (false). Without work: true, no question.
    bool settleBeforeLeaving();

    // The one run of the page's query, for 确定 and for whatever else reads the page's lists
    // again: a tree or tab click, 刷新 and F5, a timer, a drill-down, the list read again after
    // 保存, 删除, 审核 or an accepted dialog. The criteria are read as typed first (those of the
    // query panel and the page's queryCriteria): a refused one, shown or not, is told with its
    // box in sight and focused (the query panel shown for one of the panel), and the query does
    // not run (it never runs with the value the box held before the typing). Then the page's
    // statement (readQuery) runs. False when it did not run. Final: a page supplies its
    // statement and its criteria, never a run of its own.
    virtual bool runQuery() final;

    virtual void AfterQueryShow() {}
    virtual void SetQueryCaption(const QString&) {}

public slots:
    virtual void actInsetExecute() {}
    virtual void actEditExecute() {}
    // Run the page's step of the action (stepOf) through runPageStep under the page's right of
    // it; final, so that no page writes after a question of its own past that right.
    virtual void actDeleteExecute() final;
    virtual void actSaveExecute() {}
    virtual void actShenHeExecute() final;
    virtual void actFanShenExecute() final;
    virtual void actExportExecute() {}
    virtual void actPrintExecute() {}
    virtual void actQueryExecute();
    // 确定 of the query panel: the run of the page's query (runQuery).
    virtual void actOKExecute() final;
    virtual void actCancelExecute();
    // 取消 on the query panel: hides the panel and nothing else (a pending row stays).
    virtual void btnCanCelClick();
    virtual void actDesignExecute();
    // Closes the page: the tab that holds it goes with it. With a row of the page being
    // inserted or edited (a change, a typed or refused value) it asks "数据未保存,是否保存?"
    // first: Yes saves and the page stays
    // open, No cancels the row and the page closes.
    virtual void actCloseExecute();

signals:
    // Emitted by actCloseExecute just before the page is freed.
    void closeRequested(vadu::framework::TBasePage_frm* page);

protected:
    // What 删除 (Delete), 审核 (ShenHe) or 反审 (FanShen) does on this page (PageStep); an empty
    // step, the default, does nothing.
    virtual PageStep stepOf(PageAction which);

    // The page's own show handler runs once, the first time the page is shown (after the
    // rights were applied at creation), not again when its tab comes back to the front;
    // then PageReturned runs instead, and the keyboard goes back to the box or grid the
    // operator left (returnFocus).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The page's tab came back to the front: a page listing rows kept on another page reads
    // them again here. Not while the page holds a row being entered or edited, an edit session
    // or a refused value (framework::isBeingEdited): it comes back as it was left.
    virtual void PageReturned() {}
    // Esc closes the page.
    void closeByEscape() override;

    // Hides the query panel.
    void hideQueryPanel();
    // Proof that the page's criteria were read as typed: only runQuery makes one, after its
    // gate, so a page's statement cannot be run past the gate.
    class TakenCriteria {
        friend class TBasePage_frm;
        TakenCriteria() = default;

    public:
        TakenCriteria(const TakenCriteria&) = delete;
        TakenCriteria& operator=(const TakenCriteria&) = delete;
    };
    // The page's statement: reads its lists with the criteria as they now stand. This one hides
    // the query panel; pages extend it (calling it where the panel is to close).
    virtual void readQuery(const TakenCriteria& criteria);
    // The boxes outside the query panel that the page's statement reads as criteria (a date on
    // the page's own bar); the gate takes them with the panel's.
    virtual QWidgetList queryCriteria() const { return {}; }
    // Gives the shown query panel the keyboard, in its first control.
    void focusQueryPanel();
    // Before the page closes: false when the operator chose to save the work open on the
    // page (the page's save has run and the page stays) or to stay; true when there was none
    // (an edit with nothing changed ends without a question) or it was dropped.
    bool resolveUnsavedRows();
    // Before an action runs: takes what was typed on the page (takeTypedInput); false when a
    // box or cell refused it (told, focused).
    bool takeTypedEntry();

private:
    // Whether the criteria, the query panel's and the page's queryCriteria, read as typed (see
    // runQuery); a refused one is told, the panel shown for one of the panel. The gate of the
    // run of the page's query.
    bool criteriaTaken();
    // Shows the query panel centred on the page, as 查询 does.
    void showQueryPanel();
    // Gives the focus back to the control the operator left when the page was hidden, or to
    // the grid whose cell editor it was; without it, the page's keys (Ctrl+S, Esc, typing)
    // would reach nothing, or a toolbar button, after a click on its tab.
    void returnFocus();
    // Shows or hides the actions by `rights`.
    void applyRights(const QString& rights);
    enum class LeaveAnswer { Nothing, Saved, Dropped, Stay };
    // The question about the work open on the page, and what the answer did.
    LeaveAnswer askAboutUnsavedWork();

    QAction* makeAction(const QString& text, const QKeySequence& shortcut, int icon);
    // Shows a separator only between two shown buttons.
    void updateSeparators();

    QToolBar* toolBar_;
    QWidget* queryFields_;
    QVBoxLayout* mainLayout_;
    std::array<QAction*, kPageActionCount> actions_{};
    std::array<bool, kPageActionCount> permitted_{};
    std::array<bool, kPageActionCount> wantVisible_{};
    std::array<bool, kPageActionCount> wantEnabled_{};
    QString rights_;
    bool shown_ = false;
    QPointer<QWidget> lastFocus_; // the page's control that had the focus last
    QPointer<QWidget> lastView_;  // the grid that control was a cell editor of, if it was one
    QPointer<QWidget> leftFocus_; // the two as they were when the page was hidden
    QPointer<QWidget> leftView_;
};

} // namespace vadu::framework
