#pragma once

#include "framework/pages/TBase_WorkFrm.h"

class QVBoxLayout;

namespace vadu::staff {

class DepartmentTree;

// Page base of the personnel screens: the list page base with the company's department tree
// on the left. The pages narrow their lists to the department selected there (tvChange runs
// whenever another one is selected). Unlike the list page base, Enter does not move to the
// next field, 设计, 导出 and 打印 stay enabled while a row is being edited, and the query
// panel's 取消 is the toolbar's 取消: it also cancels a pending insert or edit.
class TBase_HRWorkFrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TBase_HRWorkFrm(const QString& caption, QWidget* parent = nullptr);

    // The departments ("select * from HR_sec"), left alone by the generic actions.
    framework::DataSet* qrySec;
    DepartmentTree* tv;

    // The selected department's code when it has a parent; empty for the company (and when
    // nothing is selected), which stands for every department.
    QString selectedDepartment() const;

protected:
    void FormShow() override;
    // The departments are kept on their own page: one added or renamed there meanwhile shows
    // when this page comes back to the front.
    void PageReturned() override;
    // Another department was selected.
    virtual void tvChange() {}
    // Where the page puts its own controls, right of the tree.
    QVBoxLayout* bodyLayout() const { return bodyLayout_; }
    QWidget* body() const { return body_; }

    void dsActiveStateChange() override;
    void btnCanCelClick() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};

} // namespace vadu::staff
