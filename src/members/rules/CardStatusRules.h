#pragma once

#include <QString>

namespace vadu::members {

// The card maintenance operations: "DJ" freeze, "JH" activate, "GS" report lost, "XQ" extend.
struct MaintenanceKind {
    QString logCode;   // HY_CardWeiHu.bill_no: "01", "02", "03", "06"
    QString newStatus; // CardStatus after it; empty for the extension
    QString dateLabel; // label of the operation date
};
// The kind of an operation code; an unknown code has an empty log code.
MaintenanceKind maintenanceKind(const QString& operationCode);

// The refusal of a card by its status in the card dialogs (recharges, transfer, points): a
// frozen card "会员卡号[x]已禁用,暂不能使用!", a lost one "会员卡号[x]已挂失,暂不能使用!";
// empty when the card may be used. `x` is the number as typed.
QString cardStatusRefusal(const QString& status, const QString& x);

// The refusal of a card by its status for a maintenance operation; empty when the operation
// may load it.
QString maintenanceStatusRefusal(const QString& operationCode, const QString& status,
                                 const QString& x);

// The memo of an activation: "冻结-->激活" from frozen, "挂失-->激活" from lost.
QString activationMemo(const QString& oldStatus);
// The memo of an extension: "原有效期[old]-->现有效期[new]", both "yyyy-MM-dd" (old empty when
// the card had no end date).
QString extensionMemo(const QString& oldEndDate, const QString& newEndDate);

// The name of a log code in the maintenance list: 冻结 ... 积分清零, any other 其它.
QString maintenanceName(const QString& logCode);

} // namespace vadu::members
