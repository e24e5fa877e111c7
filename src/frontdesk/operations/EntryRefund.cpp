#include "frontdesk/operations/EntryRefund.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "members/ledger/CardMovement.h"

namespace vadu::frontdesk {

EntryRefund refundEntryCharge(const QString& vouCode, const QString& shiftCode) {
    const auto bill =
        db::firstRow(QStringLiteral("SELECT CardCode, MemberType, CardTypeCode, isRCFree, RCFree "
                                    "FROM SY_OpenOrder WHERE vouCode = :v"),
                     {{"v", vouCode}});
    if (!bill)
        throw db::DbError(QStringLiteral("单号[%1]不存在!").arg(vouCode));
    EntryRefund refund;
    const QString card = bill->value(QStringLiteral("CardCode")).toString();
    const QString kind = bill->value(QStringLiteral("MemberType")).toString();
    const double charge = bill->value(QStringLiteral("RCFree")).toDouble();
    if (card.isEmpty() || bill->value(QStringLiteral("isRCFree")).toString() != QLatin1String("y"))
        return refund;

    // A spending row given back: it records the balance, the uses and the points.
    members::CardMovement back;
    back.row.BillType = QStringLiteral("XF");
    back.row.lvouCode = vouCode;
    back.row.MemberType = kind;
    back.row.CardTypeCode = bill->value(QStringLiteral("CardTypeCode")).toString();
    back.row.BanCiCode = shiftCode;
    back.row.money = back.row.time = back.row.points = LedgerChange{};
    back.stampLastSpending = true;
    if (kind == QLatin1String("1") && charge > 0) {
        refund.money = charge;
        back.row.money->change = charge;
        back.row.Memo = QStringLiteral("刷卡入场取消返还金额");
    } else if (kind == QLatin1String("2") && charge > 0) {
        refund.uses = charge;
        back.row.time->change = charge;
        back.row.Memo = QStringLiteral("刷卡入场取消返还次数");
    } else {
        return refund;
    }
    std::optional<members::CardBalances> balances = members::lockCardBalances(card);
    if (!balances)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在!").arg(card));
    // The visit gives up its charge by a conditional update: of two cancellations (here or on
    // another workstation) only one finds it still held and gives it back.
    if (db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isRCFree = 'n' "
                                   "WHERE vouCode = :v AND isRCFree = 'y'"),
                    {{"v", vouCode}}) != 1)
        return EntryRefund{};
    refund.ledgerVouCode = members::postCardMovement(*balances, back);
    return refund;
}

} // namespace vadu::frontdesk
