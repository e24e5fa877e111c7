#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::orderdesk {

// What a drill-down of the checkout lists: its caption and the condition it adds to the
// lines of the bills ("" for an unknown mode, which lists every line under "项目明细").
struct ItemDetailMode {
    QString caption;
    QString condition;
    bool tintItemMoney = false; // the 项目金额 column is tinted instead of 优惠金额
};
ItemDetailMode itemDetailMode(const QString& mode);

// The lines of a checkout's bills for a drill-down mode: every uncancelled line with its item
// name and unit, the amount at the item's current list price (ItemMoneyTotal) and the
// difference to the line's amount (zkTotal).
QString itemDetailSql(const QString& mode, const QString& billVouCode,
                      const QString& groupMergevouCode, QVariantMap& binds);

} // namespace vadu::orderdesk
