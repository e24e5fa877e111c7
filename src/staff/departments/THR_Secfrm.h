#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QLineEdit;

namespace vadu::staff {

class DepartmentTree;

// "部门资料": the department tree of the company. The company is the single root, created
// from the system parameters when the table is empty; its code and name are fixed and it
// cannot be deleted. A new department hangs below the selected one.
class THR_Secfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit THR_Secfrm(QWidget* parent = nullptr);

    DepartmentTree* tv;
    QLineEdit* RzDBEdit1; // 部门编码
    QLineEdit* RzDBEdit2; // 部门名称

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MainDataBeforeInsert();
    void MainDataAfterScroll(framework::DataSet& ds);
    void MainDataBeforeEdit();
    void MainDataBeforePost(framework::DataSet& ds);
    void MainDataBeforeDelete(framework::DataSet& ds);
    void focusField(const QString& field);

    QString newParent_;
};

} // namespace vadu::staff
