/*
 * Lists the rules of Sys_bill in a read-only grid and opens the rule dialog over that same dataset
 * for the current row. The constructor sets the query, the update table keyed by bill_no and the
 * captions. FormShow hides every action except editing and runs the query, which reaches
 * readQuery. Editing, whether by the action or by activating a row, ends in OpenRuleDialog, which
 * takes MainData out of edit and makes it read-only again whatever the dialog did.
 */
#include "admin/billrules/TSys_DanJuGuiZefrm.h"

#include "admin/billrules/BillRules.h"
#include "admin/billrules/TSys_DanJuGuiZeDlg.h"
#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/ActionTriggers.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace vadu::admin {

namespace {

// The rule's name computed by the query, so the list shows it without a second pass.
QString ruleNameColumn() {
    // Builds, for the three rules, CASE bill_r WHEN '1' THEN <its name> WHEN '13' ... WHEN '12'
    // ... ELSE '' END AS cal_bill_nm, so a row with any other rule shows an empty name.
    QString expr = QStringLiteral("CASE bill_r");
    for (const QString& rule : {QStringLiteral("1"), QStringLiteral("13"), QStringLiteral("12")})
        expr += QStringLiteral(" WHEN '%1' THEN '%2'").arg(rule, billRuleName(rule));
    return expr + QStringLiteral(" ELSE '' END AS cal_bill_nm");
}

} // namespace

TSys_DanJuGuiZefrm::TSys_DanJuGuiZefrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("单据规则"), parent) {
    MainData->setSql(QStringLiteral("select bill_no, bill_nm, bill_l, bill_r, OrderID, %1 "
                                    "from Sys_bill order by OrderID NULLS FIRST")
                         .arg(ruleNameColumn()));
    // Rows are written back by bill_no; the dialog shows that code but never sets it.
    MainData->setUpdateTable(QStringLiteral("Sys_bill"), {QStringLiteral("bill_no")});
    MainData->setDisplayLabels({{QStringLiteral("bill_no"), QStringLiteral("单据编号")},
                                {QStringLiteral("bill_nm"), QStringLiteral("单据名称")},
                                {QStringLiteral("bill_l"), QStringLiteral("流水号位数")},
                                {QStringLiteral("cal_bill_nm"), QStringLiteral("单据编规则")}});
    MainData->field(QStringLiteral("bill_l")).setNumberFormat(0);
    // bill_r stays in the dataset so the dialog can read and write it, while the grid shows its
    // computed name in cal_bill_nm instead.
    MainData->field(QStringLiteral("bill_r")).setVisible(false);
    MainData->field(QStringLiteral("OrderID")).setVisible(false);
    cxgrd1DBTableView1 = new framework::DataGrid(MainData, pnlMain);
    cxgrd1DBTableView1->setObjectName(QStringLiteral("cxgrd1DBTableView1"));
    // Cells are never edited in place; every change goes through the rule dialog.
    cxgrd1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxgrd1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    mainLayout()->addWidget(cxgrd1DBTableView1, 1);
    framework::addRowCountFooter(cxgrd1DBTableView1, mainLayout());
    connect(cxgrd1DBTableView1, &framework::DataGrid::rowActivated, this,
            [this] { cxgrd1DBTableView1DblClick(); });
}

void TSys_DanJuGuiZefrm::FormShow() {
    for (PageAction a :
         {Inset, Delete, Cancel, Save, Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    runQuery();
    framework::fitGridColumns(cxgrd1DBTableView1);
}

void TSys_DanJuGuiZefrm::readQuery(const TakenCriteria&) {
    // Closing first makes a repeated query reread the table; a database error from open is shown
    // to the operator rather than passed on.
    MainData->close();
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSys_DanJuGuiZefrm::actEditExecute() {
    if (!MainData->hasCurrent()) {
        ShowInfoMsg(nothingToEditText());
        return;
    }
    OpenRuleDialog(QStringLiteral("Edit"));
}

void TSys_DanJuGuiZefrm::cxgrd1DBTableView1DblClick() {
    // Going through the edit action means a double-click obeys the same availability as 编辑,
    // including its check for a current row.
    framework::triggerIfAvailable(actEdit);
}

void TSys_DanJuGuiZefrm::OpenRuleDialog(const QString& mode) {
    // The dialog is handed MainData itself as its EditQuery, so a posted save is what the grid
    // shows.
    TSys_DanJuGuiZeDlg dialog(this);
    dialog.setPageRights(pageRights());
    dialog.EditQuery = MainData;
    dialog.OpenMode = mode;
    dialog.exec();
    // A dialog closed without saving leaves the row in edit, so cancel drops those changes.
    // Read-only is set back because the dialog's FormShow lifts it in Edit mode.
    if (MainData->isEditing())
        MainData->cancel();
    MainData->setReadOnly(true);
}

} // namespace vadu::admin
