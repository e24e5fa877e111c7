/*
 * Edits the screen rights of one role, one module at a time. FormShow loads the module list. Each
 * change of the selected module runs qryMKAfterScroll, which first lets leaveModule ask about
 * unsaved ticks, then loads the module's stored rows into stored_ and copies them into the scratch
 * table qryTmpPRIV that the grid edits. hasUnsavedTicks compares the rows read back by
 * privilegeRows with stored_, so stored_ has to follow every successful save. saveModule checks
 * the owning page's 保存 right and the actor's reach before writing, and 保存, the module-change
 * question and the close question all go through it.
 */
#include "admin/rights/TSys_SystemConfigfrm.h"

#include "admin/rights/RoleRights.h"
#include "admin/users/RoleRules.h"
#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/OwningPage.h"
#include "framework/pages/Refusal.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vadu::admin {

TSys_SystemConfigfrm::TSys_SystemConfigfrm(QWidget* parent) : TBaseDialog_frm(parent) {
    setWindowTitle(QStringLiteral("权限分配"));
    auto* layout = new QVBoxLayout(RzPanel1);
    lblHeading = new QLabel(this);
    lblHeading->setTextFormat(Qt::PlainText); // the stored role name
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    layout->addWidget(lblHeading);

    auto* body = new QHBoxLayout;
    qryMKGrid = new QListWidget(this);
    qryMKGrid->setMaximumWidth(160);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("模块名称"), this));
    left->addWidget(qryMKGrid, 1);
    body->addLayout(left);

    qryTmpPRIV = new framework::DataSet(this, QStringLiteral("qryTmpPRIV"));
    qryTmpPRIV->field(QStringLiteral("MN_ID")).setVisible(false);
    qryTmpPRIV->field(QStringLiteral("MN_Name"))
        .setDisplayLabel(QStringLiteral("菜单名称"))
        .setReadOnly(true);
    // kPrivilegeCount indexes both privilegeColumns() and privilegeCaptions() in step, so the i-th
    // caption labels the i-th flag column; the '1'/'0' flag values make each column a check box.
    for (int i = 0; i < kPrivilegeCount; ++i)
        qryTmpPRIV->field(privilegeColumns().at(i))
            .setDisplayLabel(privilegeCaptions().at(i))
            .setFlagValues(QStringLiteral("1"), QStringLiteral("0"));
    // The field order is MN_ID, MN_Name, then the flag columns in privilegeColumns order;
    // fillScratch and privilegeRows look fields up by name, not by position.
    qryTmpPRIV->defineFields(QStringList{QStringLiteral("MN_ID"), QStringLiteral("MN_Name")} +
                             privilegeColumns());
    grdPriv = framework::makeEditableGrid(qryTmpPRIV, this);
    grdPriv->setEditTriggers(QAbstractItemView::NoEditTriggers); // the boxes are clicked
    grdPriv->setSortingEnabled(false);
    grdPriv->horizontalHeader()->setMinimumSectionSize(40);
    auto* right = new QVBoxLayout;
    right->addWidget(grdPriv, 1);
    lblCount = new QLabel(this);
    lblCount->setTextFormat(Qt::PlainText);
    right->addWidget(lblCount);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    // 全选 and 全不选 sit beside the base dialog's buttons, which become 保存 and 关闭.
    auto* buttons = new QHBoxLayout;
    btnCheckALL = new QPushButton(QStringLiteral("全选"), RzPanel1);
    btnUnCheckALL = new QPushButton(QStringLiteral("全不选"), RzPanel1);
    for (QPushButton* b : {btnCheckALL, btnUnCheckALL})
        b->setAutoDefault(false);
    buttons->addWidget(btnCheckALL);
    buttons->addWidget(btnUnCheckALL);
    buttons->addStretch();
    layout->addLayout(buttons);
    btnOK->setText(QStringLiteral("保存"));
    btnCancel->setText(QStringLiteral("关闭"));

    connect(btnCheckALL, &QPushButton::clicked, this, [this] { btnCheckALLClick(); });
    connect(btnUnCheckALL, &QPushButton::clicked, this, [this] { btnUnCheckALLClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Every selection change goes through qryMKAfterScroll; FormShow blocks this signal while it
    // fills the list and then calls the slot itself once.
    connect(qryMKGrid, &QListWidget::currentRowChanged, this, [this] { qryMKAfterScroll(); });
    // The count label follows both a reload of the scratch table and each appended row.
    connect(qryTmpPRIV, &framework::DataSet::dataReset, this, [this] { updateCount(); });
    connect(qryTmpPRIV, &framework::DataSet::rowInserted, this, [this] { updateCount(); });
    resize(1100, 600);
}

void TSys_SystemConfigfrm::FormShow() {
    TBaseDialog_frm::FormShow();
    qryMKGrid->clear();
    // With no row shown yet, the first qryMKAfterScroll asks nothing about leaving a module.
    shownRow_ = -1;
    lblHeading->setText(
        QStringLiteral("角色ID:   %1         角色名称: %2    ").arg(RoleID, RoleName));
    try {
        // On a database error nothing is assigned, so modules_ keeps what an earlier showing
        // loaded.
        modules_ = loadModules();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    {
        // The blocker stops setCurrentRow(0) from running qryMKAfterScroll halfway through
        // filling; the call after the block runs it once, with row 0, or with -1 when there are no
        // modules.
        const QSignalBlocker block(qryMKGrid);
        for (const Module& m : modules_)
            qryMKGrid->addItem(m.name);
        if (!modules_.empty())
            qryMKGrid->setCurrentRow(0);
    }
    qryMKAfterScroll();
}

void TSys_SystemConfigfrm::selectModule(int row) {
    qryMKGrid->setCurrentRow(row);
}

// Rows are compared by position, menu id and the flags only; menu names are ignored. Sorting is
// off on the grid, so the scratch rows keep the order stored_ was loaded in.
bool TSys_SystemConfigfrm::hasUnsavedTicks() {
    if (module_.isEmpty())
        return false;
    const std::vector<PrivilegeRow> rows = privilegeRows();
    if (rows.size() != stored_.size())
        return true;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].menuId != stored_[i].menuId || rows[i].flags != stored_[i].flags)
            return true;
    return false;
}

bool TSys_SystemConfigfrm::hasUnsavedWork() const {
    // Reading the ticks posts a pending one into the scratch table, which writes nothing.
    return TBaseDialog_frm::hasUnsavedWork() ||
           const_cast<TSys_SystemConfigfrm*>(this)->hasUnsavedTicks();
}

bool TSys_SystemConfigfrm::saveUnsavedWork() {
    return saveModule();
}

bool TSys_SystemConfigfrm::leaveModule() {
    if (!hasUnsavedTicks())
        return true;
    // Save leaves the module only if the save went through; a refused or failed save keeps the
    // module and its ticks. The return after the switch covers an answer outside the three cases.
    switch (AskSaveMsg(QStringLiteral("是否保存?"))) {
    case SaveAnswer::Save:
        return saveModule();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Stay:
        return false;
    }
    return false;
}

void TSys_SystemConfigfrm::qryMKAfterScroll() {
    const int row = qryMKGrid->currentRow();
    // Example: row 2 is shown and row 5 is clicked with unsaved ticks, and the answer is 取消.
    // leaveModule returns false and shownRow_ stays 2. The timer then puts the selection back on 2
    // with signals blocked, so this slot does not run again for that move.
    if (shownRow_ >= 0 && row != shownRow_ && !leaveModule()) {
        // Back to the shown module once the list has finished its move (a key or click
        // selects the new row after announcing it).
        QTimer::singleShot(0, this, [this] {
            const QSignalBlocker block(qryMKGrid);
            qryMKGrid->setCurrentRow(shownRow_);
        });
        return;
    }
    shownRow_ = row;
    // Row -1 (empty list) clears module_ and stored_, so hasUnsavedTicks reports nothing and
    // 全选/全不选 stay disabled.
    if (row < 0 || row >= int(modules_.size())) {
        btnCheckALL->setEnabled(false);
        btnUnCheckALL->setEnabled(false);
        module_.clear();
        stored_.clear();
        return;
    }
    btnCheckALL->setEnabled(true);
    btnUnCheckALL->setEnabled(true);
    module_ = modules_[size_t(row)].id;
    try {
        // When loading fails, stored_ is empty and so is the scratch table, so saveModule returns
        // true for this module without writing anything.
        stored_ = loadModulePrivileges(RoleID, module_);
    } catch (const db::DbError& e) {
        stored_.clear();
        framework::showDatabaseError(e);
    }
    fillScratch(stored_);
    grdPriv->resizeColumnsToContents();
    // After the columns are fitted to their contents, grid column 0 is kept at least 140 pixels
    // wide.
    grdPriv->setColumnWidth(0, std::max(grdPriv->columnWidth(0), 140));
}

void TSys_SystemConfigfrm::fillScratch(const std::vector<PrivilegeRow>& rows) {
    // Emptied, so ticks of the previous module that were not saved are dropped.
    qryTmpPRIV->defineFields(qryTmpPRIV->fieldNames());
    qryTmpPRIV->setReadOnly(false);
    // Each row is appended, filled and posted. flags.at(i) is the character for the i-th flag
    // column, so every stored row needs at least kPrivilegeCount flag characters.
    for (const PrivilegeRow& row : rows) {
        qryTmpPRIV->append();
        qryTmpPRIV->setValue(QStringLiteral("MN_ID"), row.menuId);
        qryTmpPRIV->setValue(QStringLiteral("MN_Name"), row.menuName);
        for (int i = 0; i < kPrivilegeCount; ++i)
            qryTmpPRIV->setValue(privilegeColumns().at(i), QString(row.flags.at(i)));
        qryTmpPRIV->post();
    }
    // The first row is left current after filling.
    qryTmpPRIV->first();
}

std::vector<PrivilegeRow> TSys_SystemConfigfrm::privilegeRows() {
    qryTmpPRIV->post(); // a local table: posting only closes the pending tick
    std::vector<PrivilegeRow> rows;
    const int id = qryTmpPRIV->fieldIndex(QStringLiteral("MN_ID"));
    const int name = qryTmpPRIV->fieldIndex(QStringLiteral("MN_Name"));
    // Any flag value other than the text "1", null included, reads back as '0', so the rows always
    // hold only '1' and '0'.
    for (int r = 0; r < qryTmpPRIV->rowCount(); ++r) {
        PrivilegeRow row;
        row.menuId = qryTmpPRIV->valueAt(r, id).toString();
        row.menuName = qryTmpPRIV->valueAt(r, name).toString();
        for (int i = 0; i < kPrivilegeCount; ++i) {
            const QVariant flag =
                qryTmpPRIV->valueAt(r, qryTmpPRIV->fieldIndex(privilegeColumns().at(i)));
            row.flags[i] =
                flag.toString() == QLatin1String("1") ? QLatin1Char('1') : QLatin1Char('0');
        }
        rows.push_back(row);
    }
    return rows;
}

void TSys_SystemConfigfrm::setAllFlags(const QString& flag) {
    if (qryTmpPRIV->isEmpty())
        return;
    for (int r = 0; r < qryTmpPRIV->rowCount(); ++r) {
        if (!qryTmpPRIV->moveTo(r))
            continue; // a row whose post fails is passed over
        for (const QString& column : privilegeColumns())
            qryTmpPRIV->setValue(column, flag);
        qryTmpPRIV->post();
    }
}

void TSys_SystemConfigfrm::updateCount() {
    // For example, a module with 12 menu rows shows "<数据: 12条>".
    lblCount->setText(QStringLiteral("<数据: %1条>").arg(qryTmpPRIV->rowCount()));
}

void TSys_SystemConfigfrm::btnCheckALLClick() {
    setAllFlags(QStringLiteral("1"));
}

void TSys_SystemConfigfrm::btnUnCheckALLClick() {
    setAllFlags(QStringLiteral("0"));
}

void TSys_SystemConfigfrm::btnOKClick() {
    saveModule();
}

bool TSys_SystemConfigfrm::saveModule() {
    const std::vector<PrivilegeRow> rows = privilegeRows();
    // An empty scratch table (no module, or a failed load) counts as saved and writes nothing.
    if (rows.empty())
        return true;
    // The rights are part of the role: storing them needs the role list's 保存 as it stands now.
    if (!framework::owningPageGrantsNow(this, framework::TBasePage_frm::Save))
        return false;
    // A user who is not a super user grants no screen right he does not hold himself.
    RoleRights wanted;
    // wanted holds only this module's screens and no function rights. checkRightsWithin therefore
    // compares just these flags with the actor's role: a '1' on a menu where that role has '0', or
    // has no row, is refused unless the actor is a super user.
    for (const PrivilegeRow& row : rows)
        wanted.screens.insert(row.menuId, row.flags);
    const framework::Actor actor = framework::currentActor();
    // Checks run in order, and the first refusal is the one shown: first whether the actor may
    // change this role's rights at all, then whether the ticked flags stay within his own.
    if (framework::refuses([&] {
            if (framework::Check refused = checkRightsChange(RoleID, actor))
                return refused;
            return checkRightsWithin(wanted, actor);
        }))
        return false;
    try {
        saveModulePrivileges(RoleID, module_, rows);
    } catch (const db::DbError& e) {
        // Nothing of the module changed; the ticks stay for another try.
        framework::showDatabaseError(e);
        return false;
    }
    // Once written, the saved rows become the new baseline, so hasUnsavedTicks reports no change
    // until the next tick.
    stored_ = rows;
    ShowInfoMsg(savedText());
    return true;
}

} // namespace vadu::admin
