/*
 * Turns a CheckoutScope into SQL. scopeCondition gives a fragment starting with " AND" that picks
 * a group's uncancelled bills by subquery or a single bill by equality, and scopeBinds gives the
 * matching named value. scopeBills runs the two together to list bill numbers.
 */
#include "orderdesk/checkout/CheckoutScope.h"

#include "db/Sql.h"

namespace vadu::orderdesk {

QString scopeCondition(const CheckoutScope& scope, const QString& column) {
    if (scope.isGroup())
        return QStringLiteral(" AND %1 IN (SELECT vouCode FROM SY_OpenOrder WHERE MergevouCode = "
                              ":scopeMerge AND isCancel = 'n')")
            .arg(column);
    return QStringLiteral(" AND %1 = :scopeBill").arg(column);
}

QVariantMap scopeBinds(const CheckoutScope& scope) {
    if (scope.isGroup())
        return {{QStringLiteral("scopeMerge"), scope.CheckMergevouCode}};
    return {{QStringLiteral("scopeBill"), scope.CheckVouCode}};
}

QStringList scopeBills(const CheckoutScope& scope) {
    QStringList bills;
    db::Sql q(QStringLiteral("SELECT vouCode FROM SY_OpenOrder WHERE isCancel = 'n'") +
              scopeCondition(scope, QStringLiteral("vouCode")) +
              QStringLiteral(" ORDER BY vouCode"));
    q.bind(scopeBinds(scope)).exec();
    while (q.next())
        bills << q.value(QStringLiteral("vouCode")).toString();
    return bills;
}

} // namespace vadu::orderdesk
