#include "frontdesk/operations/EntryRefund.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/services/CardPosting.h"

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

    CardioPosting posting;
    posting.lvouCode = vouCode;
    posting.CardCode = card;
    posting.MemberType = kind;
    posting.CardTypeCode = bill->value(QStringLiteral("CardTypeCode")).toString();
    posting.BanCiCode = shiftCode;
    QString update;
    if (kind == QLatin1String("1") && charge > 0) {
        refund.money = charge;
        posting.AddMoney = charge;
        posting.Memo = QStringLiteral("刷卡入场取消返还金额");
        update =
            QStringLiteral("UPDATE HY_Member SET CardYuE = COALESCE(CardYuE, 0) + :x, "
                           "XFMoneyTotal = COALESCE(XFMoneyTotal, 0) - :x WHERE CardCode = :c");
    } else if (kind == QLatin1String("2") && charge > 0) {
        refund.uses = charge;
        posting.AddTime = charge;
        posting.Memo = QStringLiteral("刷卡入场取消返还次数");
        update = QStringLiteral("UPDATE HY_Member SET CardTime = COALESCE(CardTime, 0) + :x, "
                                "XFTimeTotal = COALESCE(XFTimeTotal, 0) - :x WHERE CardCode = :c");
    } else {
        return refund;
    }
    // The ledger's before-values are read under the member-row lock, then the relative change.
    refund.ledgerVouCode = AddCardioRecord(posting).vouCode;
    const int changed = db::execute(
        update, {{"x", kind == QLatin1String("1") ? refund.money : refund.uses}, {"c", card}});
    if (changed != 1)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在!").arg(card));
    return refund;
}

} // namespace vadu::frontdesk
