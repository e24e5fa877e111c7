#pragma once

#include "staff/documents/PersonnelDocumentPage.h"

namespace vadu::staff {

// "员工异动": changes of a staff member's department, category and position. The before
// values come from the staff record when the staff member is picked; the audit writes the
// after values into the record.
class THR_perchfrm : public PersonnelDocumentPage {
    Q_OBJECT

public:
    explicit THR_perchfrm(QWidget* parent = nullptr);

    QLineEdit* edtSecCode2;
    QLineEdit* edtPnlTypeCode2;
    QLineEdit* edtdbZwCode2;
    QLineEdit *edtYDQBM, *edtYDQLB, *edtYDQZW, *edtYDHBM, *edtYDHLB, *edtYDHZW;

    void staffPicked(const QVariantList& values) override;

protected:
    void addMemberFields(QGridLayout* grid, int& row) override;
    void addMemberQueryFields(QGridLayout* grid, int& row) override;
    void appendMemberFilters(framework::SqlFilter& filter) const override;
    QStringList gridColumns() const override;
};

} // namespace vadu::staff
