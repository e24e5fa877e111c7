#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::orderdesk {

// The condition that limits `column` (a bill number) to the bills of a checkout: the group's
// uncancelled bills, or the single bill when there is no group. Starts with " AND "; the
// numbers go into `binds` as :ckBill / :ckGroup.
QString checkoutBillsCondition(const QString& column, const QString& billVouCode,
                               const QString& groupMergevouCode, QVariantMap& binds);

} // namespace vadu::orderdesk
