/*
 * Builds the SQL condition that limits a bill-number column to one checkout's bills, using the
 * group form whenever a merge number is given.
 */
#include "orderdesk/checkouts/CheckoutBills.h"

namespace vadu::orderdesk {

QString checkoutBillsCondition(const QString& column, const QString& billVouCode,
                               const QString& groupMergevouCode, QVariantMap& binds) {
    const QString group = groupMergevouCode.trimmed();
    // A group number that is non-empty after trimming wins and binds only :ckGroup. Otherwise the
    // trimmed bill number is bound as :ckBill, even when it is empty.
    if (!group.isEmpty()) {
        binds.insert(QStringLiteral("ckGroup"), group);
        return QStringLiteral(" AND %1 IN (SELECT vouCode FROM SY_OpenOrder WHERE MergevouCode = "
                              ":ckGroup AND isCancel = 'n')")
            .arg(column);
    }
    binds.insert(QStringLiteral("ckBill"), billVouCode.trimmed());
    return QStringLiteral(" AND %1 = :ckBill").arg(column);
}

} // namespace vadu::orderdesk
