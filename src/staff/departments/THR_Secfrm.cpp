/*
 * The department page: one MainData dataset over HR_sec feeds both the DepartmentTree on the left
 * and the two bound line edits on the right. The dataset's events are routed to the page's
 * handlers. Insert remembers the selected row's code as the new row's parent. Scroll and open lock
 * the company row's code and name. Edit locks the code of a department with children. Post checks
 * and trims the code, and delete asks whether the row may go. FormShow opens the data, creates the
 * company root when the table is empty, and then rebuilds the tree.
 */
#include "staff/departments/THR_Secfrm.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/refusal/ShowRefusal.h"
#include "staff/departments/DepartmentRules.h"
#include "staff/departments/DepartmentTree.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>

namespace vadu::staff {

using framework::DataSet;
using framework::DataSetState;

THR_Secfrm::THR_Secfrm(QWidget* parent) : TBase_WorkFrm(QStringLiteral("部门资料"), parent) {
    // parentSecCode has no editor on the form; it is written only by MainDataBeforePost when a row
    // is inserted.
    MainData->setSql(QStringLiteral("SELECT secCode, secName, parentSecCode FROM HR_sec "
                                    "ORDER BY secCode"));
    // Updates find their row by secCode, and the handlers read originalValue("secCode") as the
    // code the row had before editing.
    MainData->setUpdateTable(QStringLiteral("HR_sec"), {QStringLiteral("secCode")});
    MainData->setDisplayLabels({{QStringLiteral("secCode"), QStringLiteral("部门编码")},
                                {QStringLiteral("secName"), QStringLiteral("部门名称")},
                                {QStringLiteral("parentSecCode"), QStringLiteral("上级部门")}});
    // The handler runs before the new row exists, so the row it reads is still the selected
    // department, which becomes the new row's parent.
    MainData->on(DataSet::Event::BeforeInsert, [this](DataSet&) { MainDataBeforeInsert(); });
    MainData->on(DataSet::Event::AfterInsert,
                 [this](DataSet&) { focusField(QStringLiteral("secCode")); });
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet& ds) { MainDataAfterScroll(ds); });
    // Opening reuses the scroll handler so that the first current row gets its read-only flags
    // before any scroll happens.
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet& ds) { MainDataAfterScroll(ds); });
    MainData->on(DataSet::Event::BeforeEdit, [this](DataSet&) { MainDataBeforeEdit(); });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { MainDataBeforePost(ds); });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) { MainDataBeforeDelete(ds); });

    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    // The tree shares MainData, so selecting a node moves the current row and the scroll handler
    // below then runs for it.
    tv = new DepartmentTree(MainData, splitter);
    auto* G1 = new QGroupBox(QStringLiteral("部门资料"), splitter);
    G1->setObjectName(QStringLiteral("G1"));
    auto* form = new QFormLayout(G1);
    RzDBEdit1 = new QLineEdit(G1);
    RzDBEdit1->setObjectName(QStringLiteral("RzDBEdit1"));
    // The edits cap typing at 6 characters for the code and 20 for the name.
    RzDBEdit1->setMaxLength(6);
    RzDBEdit1->setMaximumWidth(120);
    RzDBEdit2 = new QLineEdit(G1);
    RzDBEdit2->setObjectName(QStringLiteral("RzDBEdit2"));
    RzDBEdit2->setMaxLength(20);
    RzDBEdit2->setMaximumWidth(260);
    form->addRow(QStringLiteral("部门编码"), RzDBEdit1);
    form->addRow(QStringLiteral("部门名称"), RzDBEdit2);
    framework::bindLineEdit(RzDBEdit1, MainData, QStringLiteral("secCode"));
    framework::bindLineEdit(RzDBEdit2, MainData, QStringLiteral("secName"));
    // The page filters the code edit's keys so that Enter moves on to the name instead of reaching
    // the edit.
    RzDBEdit1->installEventFilter(this);
    splitter->addWidget(tv);
    splitter->addWidget(G1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({260, 420});
    mainLayout()->addWidget(splitter, 1);
}

void THR_Secfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    // Exporting stays available; query, audit, un-audit, design and printing have no meaning for
    // this table.
    for (PageAction a : {Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    try {
        MainData->open();
        if (MainData->isEmpty()) {
            // A refusal from creating the root is shown, and the page returns without rebuilding
            // the tree.
            if (const framework::Check refused = createCompanyRoot()) {
                framework::showRefusal(*refused);
                return;
            }
            // The dataset is read again so that the newly created root row is among its rows.
            MainData->refresh();
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // The tree is rebuilt only on the paths that did not return early.
    tv->rebuild();
}

void THR_Secfrm::MainDataBeforeInsert() {
    // The read-only flags belong to the fields and not to a row, so flags set for the company row
    // or a parent with children would otherwise carry over to the new row.
    MainData->field(QStringLiteral("secCode")).setReadOnly(false);
    MainData->field(QStringLiteral("secName")).setReadOnly(false);
    // With no current row the parent is empty, and the tree then shows the new department as a
    // root.
    newParent_ = MainData->hasCurrent() ? MainData->text(QStringLiteral("secCode")) : QString();
}

void THR_Secfrm::MainDataAfterScroll(DataSet& ds) {
    // During an insert the flags set by MainDataBeforeInsert stay as they are, so the new row
    // remains editable.
    if (ds.state() == DataSetState::Insert)
        return;
    const bool company =
        ds.hasCurrent() && ds.text(QStringLiteral("secCode")) == companyOfParameters().id;
    ds.field(QStringLiteral("secCode")).setReadOnly(company);
    ds.field(QStringLiteral("secName")).setReadOnly(company);
}

void THR_Secfrm::MainDataBeforeEdit() {
    // A department with sub-departments keeps its code: they name it as their parent.
    if (tv->selectedHasChildren())
        MainData->field(QStringLiteral("secCode")).setReadOnly(true);
}

void THR_Secfrm::MainDataBeforePost(DataSet& ds) {
    const bool inserting = ds.state() == DataSetState::Insert;
    // The parent is stamped before the checks run, so it is stored even when the operator never
    // touched the tree.
    if (inserting)
        ds.setValue(QStringLiteral("parentSecCode"), newParent_);
    DepartmentSaveInput in;
    in.inserting = inserting;
    in.previousCode = ds.originalValue(QStringLiteral("secCode")).toString();
    in.code = ds.text(QStringLiteral("secCode"));
    in.name = ds.text(QStringLiteral("secName"));
    // A refusal is shown, focus moves to the field it names, and DataSetAbort cancels the post.
    if (const framework::Check refused = checkDepartmentSave(in)) {
        framework::showRefusal(*refused);
        focusField(refused->field);
        throw framework::DataSetAbort();
    }
    // The untrimmed code is the one checked, and only then is the trimmed code stored, so " 01 "
    // is saved as "01".
    if (in.code.trimmed() != in.code)
        ds.setValue(QStringLiteral("secCode"), in.code.trimmed());
}

void THR_Secfrm::MainDataBeforeDelete(DataSet& ds) {
    if (!ds.hasCurrent()) {
        ShowWarningMsg(nothingToDeleteText());
        throw framework::DataSetAbort();
    }
    // Whether the department has children comes from the tree's selected node, which follows the
    // dataset's current row.
    if (const framework::Check refused =
            checkDepartmentDelete(ds.text(QStringLiteral("secCode")), tv->selectedHasChildren())) {
        framework::showRefusal(*refused);
        throw framework::DataSetAbort();
    }
}

// Any other field name, such as parentSecCode, has no editor here and leaves the focus where it
// is.
void THR_Secfrm::focusField(const QString& field) {
    if (field == QLatin1String("secCode"))
        RzDBEdit1->setFocus();
    else if (field == QLatin1String("secName"))
        RzDBEdit2->setFocus();
}

bool THR_Secfrm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true for Return or Enter consumes the key; every other event goes on to the base
    // class.
    if (watched == RzDBEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RzDBEdit2->setFocus();
            return true;
        }
    }
    return TBase_WorkFrm::eventFilter(watched, event);
}

} // namespace vadu::staff
