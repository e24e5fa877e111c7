/*
 * Edits the report template rows of one menu name in three states: Browse shows rows_[current_]
 * read-only, while Edit and Insert work on the copy pending_, which the edit panel shows and, for
 * Insert, an extra last grid row as well. Every state change goes through setState, which re-runs
 * dsRptStateChange to enable or disable the actions, edits and grid; fillGrid then showRow follow,
 * so the grid selection and the panel match current_. Saving and deleting re-ask the design right
 * when they run and update rows_ afterwards. Design, preview and print hand the row to a
 * short-lived TPub_RptDesignfrm through RowField.
 */
#include "framework/report/TPub_RptAddDlg.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/PageStep.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/report/TPub_RptDesignfrm.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vadu::report {

// The RptFile field of the dialog's row: the pending row while it is edited or inserted.
class TPub_RptAddDlg::RowField : public ReportTemplateField {
public:
    explicit RowField(TPub_RptAddDlg* dialog) : dialog_(dialog) {}
    // While editing or inserting, the runner reads the unsaved pending_ copy, so a design made
    // earlier in the same edit is what gets previewed; in Browse it reads the current saved row,
    // or empty data when current_ is -1.
    QByteArray templateData() const override {
        if (dialog_->state_ != State::Browse)
            return dialog_->pending_.rptFile;
        return dialog_->current_ >= 0 ? dialog_->rows_[size_t(dialog_->current_)].rptFile
                                      : QByteArray();
    }
    bool isEditing() const override { return dialog_->state_ != State::Browse; }
    // Writes only into pending_; the row reaches the store only through actSaveExecute.
    void setTemplateData(const QByteArray& data) override { dialog_->pending_.rptFile = data; }

private:
    TPub_RptAddDlg* dialog_;
};

TPub_RptAddDlg::TPub_RptAddDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    resize(660, 440);
    btnOK->hide();
    btnCancel->hide();
    auto* layout = new QVBoxLayout(RzPanel1);
    layout->setContentsMargins(0, 0, 0, 6);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    // An action gets a window-wide shortcut only when a key is given; the action is returned so
    // the members can hold it.
    auto add = [this, bar](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actInset = add(QStringLiteral("新增"), QKeySequence(QStringLiteral("Ctrl+I")),
                   &TPub_RptAddDlg::actInsetExecute);
    actSave = add(QStringLiteral("保存"), QKeySequence(QStringLiteral("Ctrl+S")),
                  [this]() { actSaveExecute(); });
    actCancel = add(QStringLiteral("取消"), QKeySequence(), &TPub_RptAddDlg::actCancelExecute);
    actDelete = add(QStringLiteral("删除"), QKeySequence(QStringLiteral("Ctrl+D")),
                    &TPub_RptAddDlg::actDeleteExecute);
    bar->addSeparator();
    actDesign = add(QStringLiteral("设计"), QKeySequence(), &TPub_RptAddDlg::actDesignExecute);
    actPreview = add(QStringLiteral("预览"), QKeySequence(), &TPub_RptAddDlg::actPreviewExecute);
    actPrint = add(QStringLiteral("打印"), QKeySequence(), &TPub_RptAddDlg::actPrintExecute);
    bar->addSeparator();
    actClose = add(QStringLiteral("关闭"), QKeySequence(), &TPub_RptAddDlg::actCloseExecute);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(body, 1);
    // Column 0 holds the name and column 1 a non-editable check mark for the default flag; rows
    // are selected whole, one at a time, and never edited in place.
    grid = new QTableWidget(0, 2, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("报表名称"), QStringLiteral("缺省打印")});
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(grid, 3);

    auto* panel = new QWidget(this);
    auto* side = new QVBoxLayout(panel);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    side->addLayout(form);
    side->addStretch(1);
    edtCode = new QLineEdit(panel);
    edtCode->setObjectName(kTemplateCodeField);
    edtCode->setMaxLength(6);
    edtName = new QLineEdit(panel);
    edtName->setMaxLength(30);
    chkDefault = new QCheckBox(QStringLiteral("是否缺省打印"), panel);
    edtMemo = new QPlainTextEdit(panel);
    edtMemo->setFixedHeight(90);
    form->addRow(QStringLiteral("报表编码"), edtCode);
    form->addRow(QStringLiteral("报表名称"), edtName);
    form->addRow(QString(), chkDefault);
    form->addRow(QStringLiteral("备注"), edtMemo);
    body->addWidget(panel, 2);

    // Grid clicks move current_ only in Browse and not while fillGrid or setCurrentRow reposition
    // the grid (loading_), so a selection made by code does not reload the panel over pending_.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!loading_ && state_ == State::Browse && row >= 0)
            setCurrentRow(row);
    });
    connect(edtMemo, &QPlainTextEdit::textChanged, this, [this]() {
        // The memo holds at most 300 characters.
        if (edtMemo->toPlainText().size() > 300) {
            // Replacing the text moves the cursor, so it is put back at the end; setPlainText
            // fires textChanged again, but the text is then 300 long and the branch stops. Pasting
            // 320 characters keeps the first 300.
            QTextCursor c = edtMemo->textCursor();
            edtMemo->setPlainText(edtMemo->toPlainText().left(300));
            c.movePosition(QTextCursor::End);
            edtMemo->setTextCursor(c);
        }
    });
    // designAllowed_ is still false here, so the changing actions start hidden until LoadTemplates
    // reads the right.
    dsRptStateChange();
}

TPub_RptAddDlg::~TPub_RptAddDlg() = default;

void TPub_RptAddDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    setWindowTitle(MenuName + QStringLiteral(" - 报表"));
    edtCode->setFocus();
    LoadTemplates(CallerForm, MenuName);
}

void TPub_RptAddDlg::LoadTemplates(QWidget* callerForm, const QString& menuName) {
    CallerForm = callerForm;
    MenuName = menuName;
    // The right is read once and cached in designAllowed_; designRightGranted asks again when a
    // changing action runs.
    designAllowed_ = framework::pageActionAllowed(framework::pageRightsString(menuName),
                                                  framework::TBasePage_frm::Design);
    // A failed read shows the database error and leaves an empty list, so current_ becomes -1 and
    // the panel shows an empty row.
    try {
        rows_ = loadTemplates(menuName);
    } catch (const db::DbError& e) {
        rows_.clear();
        framework::showDatabaseError(e);
    }
    current_ = rows_.empty() ? -1 : 0;
    // Loading always returns to Browse, dropping any pending edit.
    setState(State::Browse);
    fillGrid();
    showRow();
}

void TPub_RptAddDlg::fillGrid() {
    loading_ = true;
    // While inserting, the grid has one row more than rows_: with 3 rows the new one sits at index
    // 3 and is selected.
    grid->setRowCount(int(rows_.size()) + (state_ == State::Insert ? 1 : 0));
    auto put = [this](int r, const TemplateRow& row) {
        grid->setItem(r, 0, new QTableWidgetItem(row.rptName));
        auto* flag = new QTableWidgetItem;
        flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Only "y" shows as checked; any other value, empty included, shows unchecked.
        flag->setCheckState(row.isDefault == QLatin1String("y") ? Qt::Checked : Qt::Unchecked);
        grid->setItem(r, 1, flag);
    };
    for (int r = 0; r < int(rows_.size()); ++r)
        put(r, rows_[size_t(r)]);
    if (state_ == State::Insert) {
        put(int(rows_.size()), pending_);
        grid->setCurrentCell(int(rows_.size()), 0);
    } else if (current_ >= 0) {
        grid->setCurrentCell(current_, 0);
    }
    loading_ = false;
}

void TPub_RptAddDlg::setCurrentRow(int row) {
    if (state_ != State::Browse || row < 0 || row >= int(rows_.size()))
        return;
    current_ = row;
    showRow();
    if (grid->currentRow() != row) {
        loading_ = true;
        grid->setCurrentCell(row, 0);
        loading_ = false;
    }
}

void TPub_RptAddDlg::showRow() {
    // In Browse the panel mirrors the saved row by copying it into pending_; in Edit and Insert
    // pending_ is shown as is, so a design written back by the runner is kept.
    if (state_ == State::Browse)
        pending_ = current_ >= 0 ? rows_[size_t(current_)] : TemplateRow();
    edtCode->setText(pending_.rptCode);
    edtName->setText(pending_.rptName);
    chkDefault->setChecked(pending_.isDefault == QLatin1String("y"));
    edtMemo->setPlainText(pending_.rptMemo);
}

// rptFile is left untouched, so a template designed during the edit survives.
void TPub_RptAddDlg::readEdits() {
    pending_.rptCode = edtCode->text();
    pending_.rptName = edtName->text();
    pending_.isDefault = chkDefault->isChecked() ? QStringLiteral("y") : QStringLiteral("n");
    pending_.rptMemo = edtMemo->toPlainText();
}

void TPub_RptAddDlg::setState(State state) {
    state_ = state;
    dsRptStateChange();
}

void TPub_RptAddDlg::dsRptStateChange() {
    const bool editing = state_ != State::Browse;
    // Without the design right the changing actions are hidden, so also disabled.
    for (QAction* a : {actInset, actSave, actCancel, actDelete, actDesign})
        a->setVisible(designAllowed_);
    // Insert, design and delete need Browse; save and cancel need Edit or Insert.
    actInset->setEnabled(designAllowed_ && !editing);
    actDesign->setEnabled(designAllowed_ && !editing);
    actDelete->setEnabled(designAllowed_ && !editing);
    actCancel->setEnabled(designAllowed_ && editing);
    actSave->setEnabled(designAllowed_ && editing);
    // The row is read-only while browsed.
    edtCode->setReadOnly(!editing);
    edtName->setReadOnly(!editing);
    chkDefault->setEnabled(editing);
    edtMemo->setReadOnly(!editing);
    // The grid is disabled while editing so the selection cannot move away from the pending row.
    grid->setEnabled(!editing);
}

bool TPub_RptAddDlg::designRightGranted() {
    // Asked at the moment of use: the rights as stored now (the user's and role's standing
    // included), not as they were when the list was read. Rights that cannot be read grant
    // nothing.
    bool allowed = false;
    try {
        allowed = framework::pageActionAllowed(framework::pageRightsString(MenuName),
                                               framework::TBasePage_frm::Design);
    } catch (const db::DbError& e) {
        // A read failure shows the database error instead of the no-right message and denies.
        framework::showDatabaseError(e);
        return false;
    }
    // Both the cached and the freshly read right must allow Design.
    if (designAllowed_ && allowed)
        return true;
    ShowInfoMsg(noRightText());
    return false;
}

void TPub_RptAddDlg::actInsetExecute() {
    if (state_ != State::Browse || !designRightGranted())
        return;
    pending_ = TemplateRow();
    // fillGrid appends the new row as the last grid row, and showRow shows it because Insert keeps
    // pending_.
    pending_.isDefault = QStringLiteral("n");
    setState(State::Insert);
    fillGrid();
    showRow();
    edtCode->setFocus();
}

// Returns true when nothing is pending or the save went through, false when the right is missing
// or the save was refused; actCloseExecute keeps the dialog open on false.
bool TPub_RptAddDlg::actSaveExecute() {
    if (state_ == State::Browse)
        return true;
    if (!designRightGranted())
        return false;
    readEdits();
    std::optional<TemplateRow> old;
    // In Edit the row as last read goes along as old; Insert passes none.
    if (state_ == State::Edit && current_ >= 0)
        old = rows_[size_t(current_)];
    TemplateRow row = pending_;
    // On a shown refusal the state and pending_ stay as they are, so the user can correct the row
    // and save again.
    if (framework::showOutcome(saveTemplate(MenuName, row, old), this))
        return false;
    const QString code = row.rptCode;
    try {
        // If the reload fails, rows_ keeps the list it had before.
        rows_ = loadTemplates(MenuName);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // The saved code's row becomes current, or the first row if the code is not found: saving
    // "A02" into a list reloaded as A01, A02, A03 selects index 1.
    current_ = rows_.empty() ? -1 : 0;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[size_t(i)].rptCode == code)
            current_ = i;
    setState(State::Browse);
    fillGrid();
    showRow();
    return true;
}

void TPub_RptAddDlg::actCancelExecute() {
    if (state_ == State::Browse)
        return;
    setState(State::Browse);
    // Keeps current_ inside rows_ before the grid is rebuilt, or -1 when the list is empty.
    if (current_ >= int(rows_.size()))
        current_ = rows_.empty() ? -1 : 0;
    fillGrid();
    showRow();
}

void TPub_RptAddDlg::actDeleteExecute() {
    if (state_ != State::Browse || current_ < 0 || !designRightGranted())
        return;
    const TemplateRow row = rows_[size_t(current_)];
    // The design right of the caller's screen, asked again inside the delete's transaction.
    framework::runPageStep(
        {.question = QStringLiteral("确定要删除此报表吗？"),
         .write = [row] { deleteTemplate(row); },
         .after =
             [this] {
                 // The local list is trimmed, not reloaded: the next row moves up into current_,
                 // or the previous one when the last was deleted. Deleting index 2 of 3 rows gives
                 // min(2, 1) = 1; deleting the only row gives -1.
                 rows_.erase(rows_.begin() + current_);
                 current_ = std::min(current_, int(rows_.size()) - 1);
                 fillGrid();
                 showRow();
             }},
        framework::WriteRight::ofAction(MenuName, framework::TBasePage_frm::Design), this);
}

void TPub_RptAddDlg::runReport(int mode) {
    // The edits are copied into pending_ first because showRow after the run rewrites the panel
    // from pending_ and would otherwise lose typed text.
    if (state_ != State::Browse)
        readEdits();
    RowField field(this);
    {
        // The runner lives only in this block; its destructor at the closing brace may write the
        // design into pending_, so showRow must come after it.
        TPub_RptDesignfrm runner(this);
        runner.CallerForm = CallerForm;
        runner.RunReport(&field, CallerForm, mode);
    } // the runner writes a design back into the pending row here
    showRow();
}

void TPub_RptAddDlg::actDesignExecute() {
    if (!designRightGranted())
        return;
    // Browse first switches to Edit on a copy of the current row, or starts an insert when the
    // list is empty, so the designed template has a pending row to land in.
    if (state_ == State::Browse) {
        if (current_ < 0) {
            // Nothing to design yet: start a new row.
            actInsetExecute();
        } else {
            pending_ = rows_[size_t(current_)];
            setState(State::Edit);
        }
    }
    runReport(TPub_RptDesignfrm::Design);
}

void TPub_RptAddDlg::actPreviewExecute() {
    // Preview and print need no right and leave the state unchanged.
    runReport(TPub_RptDesignfrm::Preview);
}

void TPub_RptAddDlg::actPrintExecute() {
    runReport(TPub_RptDesignfrm::Print);
}

void TPub_RptAddDlg::actCloseExecute() {
    if (state_ != State::Browse) {
        // With a pending edit the user chooses to save, stay or discard; the dialog closes only
        // once nothing is pending.
        switch (AskSaveMsg(QStringLiteral("数据未保存，是否保存？"))) {
        case SaveAnswer::Save:
            if (!actSaveExecute())
                return; // the refusal was shown; the row stays in edit
            break;
        case SaveAnswer::Stay:
            return;
        case SaveAnswer::Discard:
            actCancelExecute();
            break;
        }
    }
    done(QDialog::Accepted);
}

void TPub_RptAddDlg::reject() {
    // Window close routes to the close action, so an unsaved edit is never dropped without asking.
    actCloseExecute();
}

void TPub_RptAddDlg::closeByEscape() {
    actCloseExecute();
}

} // namespace vadu::report
