#pragma once

#include "staff/documents/PersonnelDocumentPage.h"

namespace vadu::staff {

// "离职登记": dismissals; the audit sets the staff record's dismissal date and type.
class THR_dimissfrm : public PersonnelDocumentPage {
    Q_OBJECT

public:
    explicit THR_dimissfrm(QWidget* parent = nullptr);

protected:
    QStringList gridColumns() const override;
};

} // namespace vadu::staff
