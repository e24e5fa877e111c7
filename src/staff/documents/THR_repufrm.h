#pragma once

#include "staff/documents/PersonnelDocumentPage.h"

namespace vadu::staff {

// "奖惩登记": rewards and penalties; picking a type fills its amount, which stays editable.
class THR_repufrm : public PersonnelDocumentPage {
    Q_OBJECT

public:
    explicit THR_repufrm(QWidget* parent = nullptr);

protected:
    void addMemberFields(QGridLayout* grid, int& row) override;
    QStringList gridColumns() const override;
    QStringList sumFields() const override { return {QStringLiteral("rpMoney")}; }
    QString typePickerSql() const override;
    QStringList typePickerCaptions() const override;
    void typePicked(const QVariantList& values) override;
};

} // namespace vadu::staff
