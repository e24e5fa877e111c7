#include "framework/pages/TBasePage_frm.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/ThemeIcons.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/pages/ShortcutKeysFirst.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/refusal/ShowRefusal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

namespace vadu::framework {

namespace {

QFont toolBarFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}

// The style's pictures come in different sizes; centred on one square canvas they keep the
// captions under them on one line.
QIcon squareIcon(const QIcon& icon, int side) {
    QPixmap canvas(side, side);
    canvas.fill(Qt::transparent);
    const QPixmap picture = icon.pixmap(side, side);
    QPainter painter(&canvas);
    painter.drawPixmap((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    painter.end();
    return QIcon(canvas);
}

// The controls inside `panel` that take the focus, in tab order.
QWidgetList controlsOf(QWidget* panel) {
    QWidgetList controls;
    QWidget* page = panel->window();
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (panel->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(panel))
            controls << w;
    }
    return controls;
}

} // namespace

TBasePage_frm::TBasePage_frm(const QString& caption, QWidget* parent) : TBase_frm(parent) {
    // A page lives inside a tab of the main window, not in a window of its own.
    setWindowFlags(Qt::Widget);
    setWindowTitle(caption);
    setMinimumSize(130, 50);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    toolBar_ = new QToolBar(QStringLiteral("工具栏"), this);
    toolBar_->setObjectName(QStringLiteral("dxBarManager1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->setFont(toolBarFont());
    toolBar_->setStyleSheet(QStringLiteral("QToolBar { border: none; spacing: 2px; }"));
    outer->addWidget(toolBar_);

    actInset =
        makeAction(QStringLiteral("新增"), QKeySequence(Qt::CTRL | Qt::Key_I), QStyle::SP_FileIcon);
    actEdit = makeAction(QStringLiteral("编辑"), QKeySequence(Qt::CTRL | Qt::Key_E),
                         QStyle::SP_FileDialogDetailedView);
    actDelete = makeAction(QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D),
                           QStyle::SP_TrashIcon);
    actCancel = makeAction(QStringLiteral("取消"), QKeySequence(Qt::CTRL | Qt::Key_X),
                           QStyle::SP_DialogCancelButton);
    actSave = makeAction(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S),
                         QStyle::SP_DialogSaveButton);
    actQuery = makeAction(QStringLiteral("查询"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                          QStyle::SP_FileDialogContentsView);
    // Pages rename it for what it does there (充值, 明细, 下单, ...); the key stays with it.
    actShenHe =
        makeAction(QStringLiteral("审核"), QKeySequence(Qt::Key_F9), QStyle::SP_DialogApplyButton);
    actFanShen = makeAction(QStringLiteral("反审"), {}, QStyle::SP_DialogResetButton);
    actDesign = makeAction(QStringLiteral("设计"), {}, QStyle::SP_DesktopIcon);
    actExport = makeAction(QStringLiteral("导出"), {}, QStyle::SP_DriveFDIcon);
    actPrint = makeAction(QStringLiteral("打印"), {}, QStyle::SP_ComputerIcon);
    actions_ = {actInset,  actEdit,    actDelete, actCancel, actSave, actQuery,
                actShenHe, actFanShen, actDesign, actExport, actPrint};
    const char* names[] = {"actInset",  "actEdit",   "actDelete", "actCancel",
                           "actSave",   "actQuery",  "actShenHe", "actFanShen",
                           "actDesign", "actExport", "actPrint"};
    for (int i = 0; i < kPageActionCount; ++i)
        actions_[i]->setObjectName(QString::fromLatin1(names[i]));
    // Esc reaches the page as a key the focused control left alone (closeByEscape), not as a
    // shortcut: an open drop-down, calendar or cell editor takes its Esc first and closes.
    actClose = makeAction(QStringLiteral("关闭"), {}, QStyle::SP_DialogCloseButton);
    actClose->setToolTip(QStringLiteral("关闭 (Esc)"));
    actClose->setObjectName(QStringLiteral("actClose"));
    // The keys act with the focus in any box of the page, not only on the grid.
    actionKeysFirst(this);

    // Each action runs its (overridable) handler; a database error the handler let through
    // is shown. The rights are asked first (关闭 needs none): an action whose right was taken
    // away since the page was built is refused before anything of it runs. Then what was
    // typed is taken (取消 drops an open cell editor): when a box or cell refuses it, the
    // action does not run.
    using Handler = void (TBasePage_frm::*)();
    constexpr int kNoRight = -1;
    const std::tuple<QAction*, Handler, int> handlers[] = {
        {actInset, &TBasePage_frm::actInsetExecute, Inset},
        {actEdit, &TBasePage_frm::actEditExecute, Edit},
        {actDelete, &TBasePage_frm::actDeleteExecute, Delete},
        {actCancel, &TBasePage_frm::actCancelExecute, Cancel},
        {actSave, &TBasePage_frm::actSaveExecute, Save},
        {actQuery, &TBasePage_frm::actQueryExecute, Query},
        {actShenHe, &TBasePage_frm::actShenHeExecute, ShenHe},
        {actFanShen, &TBasePage_frm::actFanShenExecute, FanShen},
        {actDesign, &TBasePage_frm::actDesignExecute, Design},
        {actExport, &TBasePage_frm::actExportExecute, Export},
        {actPrint, &TBasePage_frm::actPrintExecute, Print},
        {actClose, &TBasePage_frm::actCloseExecute, kNoRight}};
    for (const auto& [action, handler, right] : handlers)
        connect(action, &QAction::triggered, this, [this, action, handler, right] {
            runShowingErrors([this, action, handler, right] {
                if (right != kNoRight && !rightGrantedNow(PageAction(right)))
                    return;
                if (action == actCancel)
                    discardOpenEditors(this);
                else if (!takeTypedEntry())
                    return;
                (this->*handler)();
            });
        });

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    mainLayout_ = new QVBoxLayout(pnlMain);
    mainLayout_->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(pnlMain, 1);

    // The query panel floats above the page's content, outside pnlMain's layout.
    pnlGongYChaX = new QFrame(pnlMain);
    pnlGongYChaX->setObjectName(QStringLiteral("pnlGongYChaX"));
    pnlGongYChaX->setFrameShape(QFrame::StyledPanel);
    pnlGongYChaX->setFrameShadow(QFrame::Raised);
    pnlGongYChaX->setAutoFillBackground(true);
    auto* queryLayout = new QVBoxLayout(pnlGongYChaX);
    queryFields_ = new QWidget(pnlGongYChaX);
    queryLayout->addWidget(queryFields_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), pnlGongYChaX);
    btnCanCel = new QPushButton(QStringLiteral("取消"), pnlGongYChaX);
    // Enter in a filter field moves on; it does not press a button of the panel.
    btnOK->setAutoDefault(false);
    btnCanCel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCanCel);
    // Enter moves from criterion to criterion and ends on 确定, which it then presses as on
    // every focused button.
    queryLayout->addLayout(buttons);
    pnlGongYChaX->resize(420, 240);
    pnlGongYChaX->hide();
    markQueryCriteria(pnlGongYChaX);
    // The criteria are read as typed: a refused date or number in the panel stops 确定.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        runShowingErrors([this] {
            if (rightGrantedNow(Query))
                runQuery();
        });
    });
    connect(btnCanCel, &QPushButton::clicked, this,
            [this] { runShowingErrors([this] { btnCanCelClick(); }); });

    wantVisible_.fill(true);
    wantEnabled_.fill(true);
    ApplyPageRights();

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now))
            return;
        lastFocus_ = now;
        lastView_ = nullptr;
        for (QWidget* w = now->parentWidget(); w && w != this; w = w->parentWidget()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                lastView_ = view;
                break;
            }
        }
    });
}

TBasePage_frm::~TBasePage_frm() = default;

QAction* TBasePage_frm::makeAction(const QString& text, const QKeySequence& shortcut, int icon) {
    // The theme's picture for the caption; the style's own (drawn only then) where the theme
    // has none.
    QIcon picture = themeIcon(pageActionIconName(text), QIcon());
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::StandardPixmap(icon));
    auto* action = new QAction(squareIcon(picture, toolBar_->iconSize().width()), text, this);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The hint names the key beside the caption, also after a page renames the action.
        auto hint = [action] {
            const QString wanted = QStringLiteral("%1 (%2)").arg(
                action->text(), action->shortcut().toString(QKeySequence::NativeText));
            if (action->toolTip() != wanted)
                action->setToolTip(wanted);
        };
        hint();
        connect(action, &QAction::changed, this, hint);
    }
    // Shortcuts act on the page that holds the focus, not on every open page.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    if (!toolBar_->actions().isEmpty())
        toolBar_->addSeparator();
    toolBar_->addAction(action);
    return action;
}

PageStep TBasePage_frm::stepOf(PageAction) {
    return {};
}

void TBasePage_frm::actDeleteExecute() {
    runPageStep(stepOf(Delete), rightOf(Delete), this);
}

void TBasePage_frm::actShenHeExecute() {
    runPageStep(stepOf(ShenHe), rightOf(ShenHe), this);
}

void TBasePage_frm::actFanShenExecute() {
    runPageStep(stepOf(FanShen), rightOf(FanShen), this);
}

void TBasePage_frm::ApplyPageRights() {
    applyRights(pageRightsString(caption()));
}

bool TBasePage_frm::rightGrantedNow(PageAction which) {
    // One read of the rights as stored now; the toolbar is only redone when they changed
    // (a page may have shown or hidden actions itself since).
    QString now;
    try {
        now = pageRightsString(caption());
    } catch (const db::DbError& e) {
        showDatabaseError(e);
        return false;
    }
    if (now != rights_)
        applyRights(now);
    if (permitted_[which])
        return true;
    ShowInfoMsg(noRightText());
    return false;
}

void TBasePage_frm::applyRights(const QString& rights) {
    rights_ = rights;
    for (int i = 0; i < kPageActionCount; ++i) {
        permitted_[i] = pageActionAllowed(rights_, i);
        setActionVisible(PageAction(i), wantVisible_[i]);
    }
}

void TBasePage_frm::setActionVisible(PageAction which, bool visible) {
    wantVisible_[which] = visible;
    const bool shown = visible && permitted_[which];
    actions_[which]->setVisible(shown);
    actions_[which]->setEnabled(shown && wantEnabled_[which]);
    updateSeparators();
}

void TBasePage_frm::updateSeparators() {
    const QList<QAction*> items = toolBar_->actions();
    bool shownBefore = false;
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = items[i];
        if (!item->isSeparator()) {
            shownBefore = shownBefore || item->isVisible();
            continue;
        }
        const bool nextShown = i + 1 < items.size() && items[i + 1]->isVisible();
        item->setVisible(shownBefore && nextShown);
    }
}

void TBasePage_frm::setActionEnabled(PageAction which, bool enabled) {
    wantEnabled_[which] = enabled;
    actions_[which]->setEnabled(enabled && actions_[which]->isVisible());
}

void TBasePage_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event); // not TBase_frm's: that one runs FormShow on every show
    if (!shown_) {
        shown_ = true;
        FormShow();
    } else {
        // A page shown again with work open is left as it was: reading its lists again would
        // post a row being entered (or tell its refusal) without the operator's asking.
        if (!isBeingEdited(this))
            PageReturned();
        // After the tab's own focus handling and what the page's controls do on being shown.
        QMetaObject::invokeMethod(
            this, [this] { returnFocus(); }, Qt::QueuedConnection);
    }
}

void TBasePage_frm::hideEvent(QHideEvent* event) {
    TBase_frm::hideEvent(event);
    leftFocus_ = lastFocus_;
    leftView_ = lastView_;
}

void TBasePage_frm::returnFocus() {
    if (!isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    const auto usable = [](const QWidget* w) {
        return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    // The control left, or the grid whose cell editor it was (the editor closed as the focus
    // went); a grid that opened a refused cell again on being shown has it already.
    QWidget* left = usable(leftFocus_) ? leftFocus_.data() : leftView_.data();
    if (usable(left)) {
        if (focus != left && !left->isAncestorOf(focus))
            left->setFocus(Qt::OtherFocusReason);
        // A date refused before the page was left is said again now that it is in sight
        // (a grid says its refused cell again itself as it is shown).
        if (auto* date = qobject_cast<EntryDateEdit*>(left); date && date->hasRefusedText()) {
            QPointer<EntryDateEdit> box(date);
            QMetaObject::invokeMethod(
                this,
                [box] {
                    if (box && box->isVisible() && box->hasRefusedText())
                        box->refuseKeptText();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (focus && isAncestorOf(focus))
        return;
    // Nothing left behind: the first control of the page that takes the focus.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && !w->focusProxy() && usable(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TBasePage_frm::closeByEscape() {
    actClose->trigger(); // as the button: a failing save on the way is shown
}

bool TBasePage_frm::takeTypedEntry() {
    return takeTypedInput(this);
}

void TBasePage_frm::hideQueryPanel() {
    pnlGongYChaX->hide();
}

bool TBasePage_frm::runQuery() {
    if (!criteriaTaken())
        return false;
    TakenCriteria taken;
    readQuery(taken);
    return true;
}

bool TBasePage_frm::criteriaTaken() {
    // A criterion refused while the panel was open stays refused after 取消 closed it: the
    // panel comes back to show it where it can be mended.
    if (pnlGongYChaX->isHidden() && keptRefusal(pnlGongYChaX))
        showQueryPanel();
    if (!takeTypedInput(pnlGongYChaX))
        return false;
    for (QWidget* box : queryCriteria())
        if (box && !takeTypedInput(box))
            return false;
    return true;
}

void TBasePage_frm::actQueryExecute() {
    if (!pnlGongYChaX->isHidden()) {
        focusQueryPanel();
        return;
    }
    showQueryPanel();
    AfterQueryShow();
    focusQueryPanel();
}

void TBasePage_frm::showQueryPanel() {
    // The page's own size for its panel, grown to what its criteria need: a page that sets
    // none, or too little, still shows every criterion legible.
    pnlGongYChaX->resize(pnlGongYChaX->size().expandedTo(pnlGongYChaX->sizeHint()));
    // Integer division toward zero: a panel larger than the page gets a negative offset.
    pnlGongYChaX->move((pnlMain->width() - pnlGongYChaX->width()) / 2,
                       (pnlMain->height() - pnlGongYChaX->height()) / 2);
    pnlGongYChaX->raise();
    pnlGongYChaX->show();
}

void TBasePage_frm::focusQueryPanel() {
    // The keyboard goes to the panel (a grid that kept it would take Enter as its own), unless
    // the page's AfterQueryShow already put it in there.
    if (pnlGongYChaX->isHidden() || pnlGongYChaX->isAncestorOf(focusWidget()))
        return;
    // Tab and Enter go from the last criterion on to 确定 and 取消 (the criteria are added
    // after the buttons were made).
    const QWidgetList criteria = controlsOf(queryFields_);
    if (!criteria.isEmpty()) {
        setTabOrder(criteria.last(), btnOK);
        setTabOrder(btnOK, btnCanCel);
    }
    QWidget* first = criteria.isEmpty() ? btnOK : criteria.first();
    first->setFocus(Qt::OtherFocusReason);
}

void TBasePage_frm::actOKExecute() {
    runQuery();
}

void TBasePage_frm::readQuery(const TakenCriteria&) {
    hideQueryPanel();
}

void TBasePage_frm::actCancelExecute() {
    hideQueryPanel();
}

void TBasePage_frm::btnCanCelClick() {
    hideQueryPanel();
}

void TBasePage_frm::actDesignExecute() {
    hideQueryPanel();
}

bool TBasePage_frm::hasUnsavedWork() const {
    return holdsUnsavedWork(this);
}

TBasePage_frm::LeaveAnswer TBasePage_frm::askAboutUnsavedWork() {
    if (!hasUnsavedWork()) {
        // A row put into edit and left as it was, or an edit with nothing pending, goes
        // without a word.
        dropUnsavedWork(this);
        return LeaveAnswer::Nothing;
    }
    switch (AskSaveMsg(askSaveUnsavedText())) {
    case SaveAnswer::Save:
        // The save as 保存 runs it (when the rights still allow it): what was typed is taken
        // first, a database error is shown.
        if (rightGrantedNow(Save) && takeTypedEntry())
            runShowingErrors([this] { actSaveExecute(); });
        return hasUnsavedWork() ? LeaveAnswer::Stay : LeaveAnswer::Saved;
    case SaveAnswer::Stay:
        return LeaveAnswer::Stay;
    case SaveAnswer::Discard:
        break;
    }
    discardOpenEditors(this);
    actCancelExecute();
    dropUnsavedWork(this);
    return LeaveAnswer::Dropped;
}

bool TBasePage_frm::resolveUnsavedRows() {
    // Yes saves and the page stays open (it shows what was saved); No drops the work.
    const LeaveAnswer answer = askAboutUnsavedWork();
    return answer == LeaveAnswer::Nothing || answer == LeaveAnswer::Dropped;
}

bool TBasePage_frm::settleBeforeLeaving() {
    // Yes saves and the program goes on; a refused save keeps the page for correction.
    return askAboutUnsavedWork() != LeaveAnswer::Stay;
}

void TBasePage_frm::actCloseExecute() {
    if (!resolveUnsavedRows())
        return;
    emit closeRequested(this);
    hide();
    deleteLater();
}

} // namespace vadu::framework
