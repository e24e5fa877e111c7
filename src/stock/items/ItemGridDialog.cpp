/*
 * A base dialog for editing one item's rows in an in-place grid. A derived dialog supplies the
 * data set and a row check through setUp and implements addRow. The toolbar actions go through
 * right checks made at the moment of use. Posting runs the right and the check in a BeforePost
 * handler. save reports success or failure, re-running the check when the database refused a row.
 * Deleting runs as a page step under the owning page's delete right.
 */
#include "stock/items/ItemGridDialog.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/OwningPage.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/PageStep.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/refusal/ShowRefusal.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;

ItemGridDialog::ItemGridDialog(const QString& itemCode, const QString& itemName, QWidget* parent)
    : TBaseDialog_frm(parent), itemCode_(itemCode), itemName_(itemName) {
    btnOK->hide();
    btnCancel->hide();
    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAdd = toolBar_->addAction(QStringLiteral("增加"));
    actDelete = toolBar_->addAction(QStringLiteral("删除"));
    actSave = toolBar_->addAction(QStringLiteral("保存"));
    actClose = toolBar_->addAction(QStringLiteral("关闭"));
    // A new row leaves the current one: a value still in an open cell editor is taken first,
    // and a refused one stops it. A close with a row or a value not saved asks first (reject).
    connect(actAdd, &QAction::triggered, this, [this] {
        if (addRightGranted() && framework::commitOpenEditors(this))
            addRow();
    });
    connect(actDelete, &QAction::triggered, this, &ItemGridDialog::deleteRow);
    connect(actSave, &QAction::triggered, this, &ItemGridDialog::save);
    connect(actClose, &QAction::triggered, this, &ItemGridDialog::reject);
    // The base dialog's layout is cast to a QVBoxLayout, so it must be one; the toolbar goes above
    // everything else in it.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, toolBar_);
    resize(860, 420);
    // Rights start as an empty string until the opening page calls setPageRights. How
    // pageActionAllowed reads an empty string decides the first visibility of the actions.
    setPageRights(QString());
}

// Each action is shown and enabled by the same result. A hidden action is also disabled, so its
// shortcut cannot fire either.
void ItemGridDialog::setPageRights(const QString& rights) {
    rights_ = rights;
    using Page = framework::TBasePage_frm;
    for (const auto& [action, which] :
         {std::pair{actAdd, Page::Inset}, std::pair{actSave, Page::Save},
          std::pair{actDelete, Page::Delete}}) {
        const bool allowed = framework::pageActionAllowed(rights_, which);
        action->setVisible(allowed);
        action->setEnabled(allowed);
    }
}

// Unlike setPageRights, which only sets visibility, these ask dialogGrantedNow each time an action
// is used.
bool ItemGridDialog::addRightGranted() {
    return framework::dialogGrantedNow(this, rights_, framework::TBasePage_frm::Inset);
}

bool ItemGridDialog::saveRightGranted() {
    return framework::dialogGrantedNow(this, rights_, framework::TBasePage_frm::Save);
}

bool ItemGridDialog::deleteRightGranted() {
    return framework::dialogGrantedNow(this, rights_, framework::TBasePage_frm::Delete);
}

// Must be called once by the derived dialog before it is shown, because FormShow, save and
// deleteRow all use data_ and grid_. The item code from the constructor is bound to the query's
// ItemCode parameter.
void ItemGridDialog::setUp(DataSet* data, std::function<framework::Check(DataSet&)> check) {
    data_ = data;
    check_ = std::move(check);
    data_->setParam(QStringLiteral("ItemCode"), itemCode_);
    // Throwing DataSetAbort cancels the post. The right is asked first, then check_; a refusal
    // from the check is shown before the abort.
    data_->on(DataSet::Event::BeforePost, [this](DataSet& ds) {
        // Every way to a stored row asks (保存, a row left, the question on closing).
        if (!saveRightGranted())
            throw framework::DataSetAbort();
        if (const framework::Check refused = check_(ds)) {
            framework::showRefusal(*refused);
            throw framework::DataSetAbort();
        }
    });
    grid_ = framework::makeEditableGrid(data_, RzPanel1);
    grid_->setObjectName(QStringLiteral("DataGrid"));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The delegate starts with an empty set; derived dialogs reach it through delegate().
    delegate_ = new framework::RowHighlightDelegate({}, grid_);
    grid_->setItemDelegate(delegate_);
    auto* layout = new QVBoxLayout(RzPanel1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid_);
}

void ItemGridDialog::FormShow() {
    TBaseDialog_frm::FormShow();
    try {
        data_->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // Widths are fitted to the content, widened by 16 pixels, and kept between 70 and 240. A
    // column fitted to 50 becomes 70, and one fitted to 300 becomes 240. After a database error
    // FormShow returns before this point.
    grid_->fitColumns();
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        grid_->setColumnWidth(c, std::clamp(grid_->columnWidth(c) + 16, 70, 240));
}

void ItemGridDialog::save() {
    // A refused cell has said why; the save answers that it failed, every time.
    if (!framework::commitOpenEditors(this)) {
        ShowInfoMsg(saveFailedText());
        return;
    }
    // With no row in insert or edit there is nothing to post. The right is asked only after that
    // test, so a save with no changes shows neither a refusal nor a message.
    if (!data_->isEditing() || !saveRightGranted())
        return;
    if (data_->post()) {
        ShowInfoMsg(savedText());
        return;
    }
    // The row stays in insert or edit for correction.
    bool shown = false;
    // Only a database failure re-runs check_. The database can refuse a row that passed the check
    // before the post, for example a duplicate key, and the check then gives the dialog's own
    // reason. If the check itself fails on the database or finds nothing, the data set's error is
    // shown instead.
    if (data_->lastFailure() == DataSet::Failure::Database) {
        try {
            if (const framework::Check refused = check_(*data_)) {
                framework::showRefusal(*refused);
                shown = true;
            }
        } catch (const db::DbError&) {
            // The database's own message below says what went wrong.
        }
    }
    if (!shown)
        framework::showDataSetError(*data_);
    ShowInfoMsg(saveFailedText());
}

// The answer to the closing question. It is true only when hasUnsavedWork is false after the save,
// so a failed save keeps the dialog open.
bool ItemGridDialog::saveUnsavedWork() {
    save();
    return !hasUnsavedWork();
}

// The dialog's delete right is asked first, and a refusal is shown. runPageStep then gets the
// owning page's Delete right, or a default WriteRight when no owning page is found.
void ItemGridDialog::deleteRow() {
    if (!data_->isActive() || !data_->hasCurrent() || !deleteRightGranted())
        return;
    // The page's delete right, asked again inside the delete's transaction.
    const framework::TBasePage_frm* page = framework::owningPage(this);
    framework::runPageStep(
        {.row = data_},
        page ? page->rightOf(framework::TBasePage_frm::Delete) : framework::WriteRight{}, this);
}

} // namespace vadu::stock
