/*
 * Pure rules for the card maintenance screens and the card dialogs. They map an operation code to
 * its log code, new status and date label, turn a card's status into a refusal message, and build
 * the memo and list texts of maintenance rows. Status "2" is read as frozen and "3" as lost; every
 * other status counts as usable. No function keeps state, so they may be called in any order.
 */
#include "members/rules/CardStatusRules.h"

namespace vadu::members {

// Each of the four known codes fills all three fields. Any other code returns a
// default-constructed kind whose empty logCode marks it as unknown.
MaintenanceKind maintenanceKind(const QString& op) {
    if (op == QLatin1String("DJ"))
        return {QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("冻结日期")};
    if (op == QLatin1String("JH"))
        return {QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("激活日期")};
    if (op == QLatin1String("GS"))
        return {QStringLiteral("03"), QStringLiteral("3"), QStringLiteral("挂失日期")};
    // An extension changes no status, so its newStatus is an empty QString.
    if (op == QLatin1String("XQ"))
        return {QStringLiteral("06"), QString(), QStringLiteral("操作日期")};
    return {};
}

QString cardStatusRefusal(const QString& status, const QString& x) {
    if (status == QLatin1String("2"))
        return QStringLiteral("会员卡号[%1]已禁用,暂不能使用!").arg(x);
    if (status == QLatin1String("3"))
        return QStringLiteral("会员卡号[%1]已挂失,暂不能使用!").arg(x);
    return QString();
}

QString maintenanceStatusRefusal(const QString& op, const QString& status, const QString& x) {
    const bool frozen = status == QLatin1String("2");
    const bool lost = status == QLatin1String("3");
    // The refusal depends on the operation. Freezing refuses a frozen or lost card, activation
    // refuses only a card that is neither, reporting lost refuses only a lost card, and extension
    // refuses frozen or lost cards. An unknown operation never refuses.
    if (op == QLatin1String("DJ")) {
        if (frozen)
            return QStringLiteral("会员卡号[%1]已冻结!").arg(x);
        if (lost)
            return QStringLiteral("会员卡号[%1]已挂失,暂不能使用!").arg(x);
    } else if (op == QLatin1String("JH")) {
        if (!frozen && !lost)
            return QStringLiteral("会员卡号[%1]已是激活状态!").arg(x);
    } else if (op == QLatin1String("GS")) {
        if (lost)
            return QStringLiteral("会员卡号[%1]已挂失!").arg(x);
    } else if (op == QLatin1String("XQ")) {
        if (frozen)
            return QStringLiteral("会员卡号[%1]已冻结,暂不能使用!").arg(x);
        if (lost)
            return QStringLiteral("会员卡号[%1]已挂失,暂不能使用!").arg(x);
    }
    return QString();
}

// Any status other than "2" or "3" yields an empty memo.
QString activationMemo(const QString& oldStatus) {
    if (oldStatus == QLatin1String("2"))
        return QStringLiteral("冻结-->激活");
    if (oldStatus == QLatin1String("3"))
        return QStringLiteral("挂失-->激活");
    return QString();
}

QString extensionMemo(const QString& oldEndDate, const QString& newEndDate) {
    return QStringLiteral("原有效期[%1]-->现有效期[%2]").arg(oldEndDate, newEndDate);
}

QString maintenanceName(const QString& logCode) {
    static const char* const kNames[] = {"冻结", "激活", "挂失",     "补卡",
                                         "换卡", "续期", "加减积分", "积分清零"};
    bool ok = false;
    const int n = logCode.toInt(&ok);
    // The code must be exactly two characters, so "01" names the first entry and "08" the last.
    // "1" and "001" parse to 1 but still fall to 其它, as do "00" and "09".
    if (ok && logCode.size() == 2 && n >= 1 && n <= 8)
        return QString::fromUtf8(kNames[n - 1]);
    return QStringLiteral("其它");
}

} // namespace vadu::members
