#include "staff/documents/TBase_HRWorkFrm.h"

#include "staff/departments/DepartmentTree.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::staff {

using framework::DataSet;

TBase_HRWorkFrm::TBase_HRWorkFrm(const QString& caption, QWidget* parent)
    : TBase_WorkFrm(caption, parent), qrySec(newDepartmentQuery(this)) {
    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    splitter->setObjectName(QStringLiteral("RzSizePanel1"));
    splitter->setHandleWidth(7);
    tv = new DepartmentTree(qrySec, splitter);
    body_ = new QWidget(splitter);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(tv);
    splitter->addWidget(body_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({185, 800});
    mainLayout()->addWidget(splitter, 1);
    connect(tv, &DepartmentTree::departmentChanged, this, [this] { tvChange(); });
    // The documents listed belong to the department chosen: one being entered is posted
    // before another department is chosen, and a refused one keeps the department.
    qrySec->postDetailFirst(MainData);
}

void TBase_HRWorkFrm::PageReturned() {
    tv->reload();
}

void TBase_HRWorkFrm::FormShow() {
    TBase_WorkFrm::FormShow();
    tv->reload();
}

QString TBase_HRWorkFrm::selectedDepartment() const {
    return tv->selectedHasParent() ? tv->selectedCode() : QString();
}

void TBase_HRWorkFrm::dsActiveStateChange() {
    const DataSet* ds = CurrentDataSet();
    const bool editing = ds && isChanging(ds);
    setActionEnabled(Cancel, editing);
    setActionEnabled(Save, editing);
    for (PageAction a : {Inset, Edit, Delete, Query})
        setActionEnabled(a, !editing);
}

void TBase_HRWorkFrm::keyPressEvent(QKeyEvent* event) {
    // Enter has no meaning of its own here.
    TBasePage_frm::keyPressEvent(event);
}

void TBase_HRWorkFrm::btnCanCelClick() {
    actCancelExecute();
}

} // namespace vadu::staff
