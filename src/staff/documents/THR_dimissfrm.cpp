/*
 * Dismissal page: builds the shared personnel-document page for the dismissal kind and renames its
 * entry and query type editors. It lists the dismissal date, staff member, department, dismissal
 * type, audit stamp, creator and memo.
 */
#include "staff/documents/THR_dimissfrm.h"

#include <QLineEdit>

namespace vadu::staff {

THR_dimissfrm::THR_dimissfrm(QWidget* parent) : PersonnelDocumentPage(dismissalKind(), parent) {
    buildPage();
    edtType->setObjectName(QStringLiteral("edtdiCode"));
    edtQueryType->setObjectName(QStringLiteral("edtLZLB"));
}

QStringList THR_dimissfrm::gridColumns() const {
    return {QStringLiteral("diDate"),         QStringLiteral("pnl"),
            QStringLiteral("pname"),          QStringLiteral("secName"),
            QStringLiteral("diName"),         QStringLiteral("shUser"),
            QStringLiteral("shdate"),         QStringLiteral("CreateUser"),
            QStringLiteral("CreateDateTime"), QStringLiteral("Memo")};
}

} // namespace vadu::staff
