#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vadu::orderdesk {

// The bills of one checkout: with a merge-group number every uncancelled bill of that
// group, otherwise the one bill.
struct CheckoutScope {
    QString CheckVouCode;      // the bill through which the checkout was opened
    QString CheckMergevouCode; // its merge group; empty for a bill outside any group
    bool isGroup() const { return !CheckMergevouCode.isEmpty(); }
};

// The condition selecting rows of the checkout's bills by the bill-number column `column`
// (" AND <column> IN (...)" or " AND <column> = ..."), its values bound as :scopeBill and
// :scopeMerge; add scopeBinds to the statement's values.
QString scopeCondition(const CheckoutScope& scope, const QString& column);
QVariantMap scopeBinds(const CheckoutScope& scope);

// The numbers of the checkout's uncancelled bills, ascending.
QStringList scopeBills(const CheckoutScope& scope);

} // namespace vadu::orderdesk
