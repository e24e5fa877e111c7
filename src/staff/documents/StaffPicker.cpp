/*
 * Builds the picker query for the staff a personnel document may name. Each staff member is joined
 * to the names of their department, staff type and position, and left joins keep them even when a
 * lookup has no match. Blacklisted staff are left out; a null isBlacklist counts as 'n'.
 */
#include "staff/documents/StaffPicker.h"

#include "db/Dialect.h"

namespace vadu::staff {

framework::PickerQuery documentStaffPicker(const QDate& documentDate) {
    framework::PickerQuery query;
    query.sql = QStringLiteral(
        "SELECT a.pnl, a.pname, a.secCode, b.secName, a.pnlTypeCode, c.pnlTypeName, a.zwCode, "
        "d.zwName FROM HR_Personnel a LEFT JOIN HR_sec b ON b.secCode = a.secCode "
        "LEFT JOIN HR_PersonnelType c ON c.pnlTypeCode = a.pnlTypeCode "
        "LEFT JOIN HR_zw d ON d.zwCode = a.zwCode WHERE COALESCE(a.isBlacklist, 'n') = 'n'");
    if (documentDate.isValid()) {
        // The bound is >=, so a staff member dismissed on the document's own date can still be
        // picked. A staff member never dismissed (null didate) always passes.
        query.sql += QStringLiteral(" AND (a.didate IS NULL OR a.didate >= :d)");
        query.params.insert(QStringLiteral("d"), db::toDbDate(documentDate));
    }
    query.sql += QStringLiteral(" ORDER BY a.pnl");
    return query;
}

} // namespace vadu::staff
