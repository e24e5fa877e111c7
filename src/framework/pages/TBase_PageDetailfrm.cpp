#include "framework/pages/TBase_PageDetailfrm.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/ThemeIcons.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/pages/OwningPage.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/RequiredLabel.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/PickerKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace vadu::framework {

TBase_PageDetailfrm::TBase_PageDetailfrm(const QString& caption, QWidget* parent)
    : TBase_frm(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar_->setIconSize(QSize(20, 20));
    layout->addWidget(toolBar_);
    auto add = [this](const QString& text, const QKeySequence& key, QStyle::StandardPixmap icon,
                      bool button) {
        auto* a = new QAction(themeIcon(pageActionIconName(text), style()->standardIcon(icon)),
                              text, this);
        a->setShortcut(key);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        addAction(a);
        if (button)
            toolBar_->addAction(a);
        return a;
    };
    actInset =
        add(QStringLiteral("连增"), QKeySequence(Qt::CTRL | Qt::Key_I), QStyle::SP_FileIcon, true);
    actSave = add(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S),
                  QStyle::SP_DialogSaveButton, true);
    // Esc comes as a key the focused control left alone (closeByEscape), not as a shortcut,
    // so an open drop-down or calendar closes first.
    actClose = add(QStringLiteral("关闭"), {}, QStyle::SP_DialogCloseButton, true);
    actClose->setToolTip(QStringLiteral("关闭 (Esc)"));
    actDelete = add(QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D),
                    QStyle::SP_TrashIcon, false);
    // What was typed is taken before every action (takeTypedInput): a refused value stops it.
    connect(actInset, &QAction::triggered, this, [this] {
        if (takeTypedInput(this) && grantedNow(TBasePage_frm::Inset))
            runShowingErrors([this] { actInsetExecute(); });
    });
    connect(actSave, &QAction::triggered, this, [this] {
        if (takeTypedInput(this))
            runShowingErrors([this] { actSaveExecute(); });
    });
    connect(actClose, &QAction::triggered, this, [this] {
        if (takeTypedInput(this))
            runShowingErrors([this] { actCloseExecute(); });
    });
    connect(actDelete, &QAction::triggered, this, [this] {
        if (takeTypedInput(this))
            runShowingErrors([this] { actDeleteExecute(); });
    });

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    rzPnl = new QWidget(this);
    rzPnl->setObjectName(QStringLiteral("rzPnl"));
    contentLayout_ = new QVBoxLayout(rzPnl);
    layout->addWidget(rzPnl, 1);
}

void TBase_PageDetailfrm::setPageRights(const QString& rights) {
    rights_ = rights;
    applyPageRights();
}

QString TBase_PageDetailfrm::effectiveRights() const {
    if (rights_)
        return *rights_;
    if (const TBasePage_frm* page = owningPage(this))
        return page->pageRights();
    return QString();
}

bool TBase_PageDetailfrm::grantedNow(TBasePage_frm::PageAction which) {
    return dialogGrantedNow(this, effectiveRights(), which);
}

bool TBase_PageDetailfrm::mayInsert() const {
    return pageActionAllowed(effectiveRights(), TBasePage_frm::Inset);
}

bool TBase_PageDetailfrm::maySave() const {
    return pageActionAllowed(effectiveRights(), TBasePage_frm::Save);
}

bool TBase_PageDetailfrm::mayDelete() const {
    return pageActionAllowed(effectiveRights(), TBasePage_frm::Delete);
}

void TBase_PageDetailfrm::applyPageRights() {
    for (const auto& [action, allowed] :
         {std::pair{actInset, mayInsert()}, std::pair{actSave, maySave()},
          std::pair{actDelete, mayDelete()}}) {
        if (!allowed) {
            action->setVisible(false);
            action->setEnabled(false);
        }
    }
}

void TBase_PageDetailfrm::actDeleteExecute() {
    if (!deleteRightGranted())
        return;
    // The page's right, asked again inside the delete's transaction; a dialog opened over no
    // page has only the rights string it was handed, asked above.
    const TBasePage_frm* page = owningPage(this);
    runPageStep(deleteStep(), page ? page->rightOf(TBasePage_frm::Delete) : WriteRight{}, this);
}

bool TBase_PageDetailfrm::deleteRightGranted() {
    return grantedNow(TBasePage_frm::Delete);
}

bool TBase_PageDetailfrm::saveRightGranted() {
    return grantedNow(TBasePage_frm::Save);
}

void TBase_PageDetailfrm::guardPosts() {
    if (!EditQuery || guarded_ == EditQuery)
        return;
    guarded_ = EditQuery;
    // The dataset is the page's and outlives the dialog: the check looks at the dialog
    // through a guard and asks only while the dialog is shown.
    QPointer<TBase_PageDetailfrm> dialog(this);
    EditQuery->on(DataSet::Event::BeforePost, [dialog](DataSet&) {
        if (dialog && dialog->isVisible() && !dialog->saveRightGranted())
            throw DataSetAbort(); // the refusal has been shown
    });
}

void TBase_PageDetailfrm::showEvent(QShowEvent* event) {
    // Before the dialog's own show handler, which may start a row.
    applyPageRights();
    guardPosts();
    TBase_frm::showEvent(event);
}

bool TBase_PageDetailfrm::appendRow() {
    if (!grantedNow(TBasePage_frm::Inset))
        return false;
    if (!EditQuery || !EditQuery->isActive())
        return false;
    if (EditQuery->isEditing()) {
        ShowInfoMsg(QStringLiteral("请先保存!"));
        return false;
    }
    if (!EditQuery->append()) {
        showDataSetError(*EditQuery);
        return false;
    }
    return true;
}

bool TBase_PageDetailfrm::postRow() {
    if (EditQuery->post())
        return true;
    // A refusal shows as every refusal does, with its field focused.
    if (EditQuery->lastFailure() == DataSet::Failure::Refused) {
        showDataSetError(*EditQuery, this);
        return false;
    }
    const QString why = EditQuery->lastError();
    ShowWarningMsg(why.isEmpty() ? saveFailedText() : QStringLiteral("保存失败!\n") + why);
    return false;
}

QLabel* TBase_PageDetailfrm::fieldLabel(const QString& text, bool required) {
    return requiredLabel(text, required, rzPnl);
}

void TBase_PageDetailfrm::actCloseExecute() {
    // The row of EditQuery being entered or edited, and whatever else the dialog holds that its
    // save would read: a cell typed or refused, a box keeping a refused text (on any tab), a
    // text its save stores.
    if ((EditQuery && EditQuery->isEditing()) || holdsUnsavedWork(this)) {
        switch (AskSaveMsg(askSaveUnsavedText())) {
        case SaveAnswer::Save:
            // As 保存 runs it: what was typed is taken first, and a refusal keeps the dialog.
            if (takeTypedInput(this))
                runShowingErrors([this] { actSaveExecute(); });
            return;
        case SaveAnswer::Stay:
            return;
        case SaveAnswer::Discard:
            break;
        }
        dropUnsavedWork(this);
        if (EditQuery)
            EditQuery->cancel();
    }
    closing_ = true;
    QDialog::reject();
    closing_ = false;
}

void TBase_PageDetailfrm::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    actCloseExecute();
}

void TBase_PageDetailfrm::closeEvent(QCloseEvent* event) {
    if (closing_ || !isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    // The frame's close button goes the way of 关闭.
    event->ignore();
    actCloseExecute();
}

void TBase_PageDetailfrm::closeByEscape() {
    actCloseExecute();
}

void TBase_PageDetailfrm::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next field (a memo keeps its line breaks); the dialog has no
    // default button that Enter could press by accident.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        if (!qobject_cast<QPlainTextEdit*>(focus) && !qobject_cast<QTextEdit*>(focus)) {
            focusNextChild();
            // A box's "…" button is no field: Enter passes over it (see isPickListButton).
            for (int i = 0; i < 16 && isPickListButton(QApplication::focusWidget()); ++i)
                focusNextChild();
            event->accept();
            return;
        }
    }
    TBase_frm::keyPressEvent(event);
}

} // namespace vadu::framework
