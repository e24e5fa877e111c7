#include "frontdesk/operations/EntryRefund.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "frontdesk/operations/Admission.h"
#include "members/ledger/CardMovement.h"

#include <optional>

namespace vadu::frontdesk {

namespace {

// What an admission took, as its ledger row recorded it: the card charged (whatever card the
// bill carries now: a locker paid by another card moves the bill's card), its kind and type,
// and the money or the uses taken.
struct RecordedCharge {
    QString card, kind, cardType;
    double money = 0;
    double uses = 0;
};

std::optional<RecordedCharge> recordedCharge(const QString& vouCode) {
    const auto row = db::firstRow(
        QStringLiteral("SELECT CardCode, MemberType, CardTypeCode, AddMoney, AddTime FROM "
                       "HY_Cardio WHERE lvouCode = :v AND bill_no = 'XF' AND Memo IN (:money, "
                       ":uses) ORDER BY vouCode"),
        {{"v", vouCode}, {"money", entryMoneyChargeMemo()}, {"uses", entryUseChargeMemo()}});
    if (!row)
        return std::nullopt;
    RecordedCharge charge;
    charge.card = row->value(QStringLiteral("CardCode")).toString();
    charge.kind = row->value(QStringLiteral("MemberType")).toString();
    charge.cardType = row->value(QStringLiteral("CardTypeCode")).toString();
    charge.money = -row->value(QStringLiteral("AddMoney")).toDouble();
    charge.uses = -row->value(QStringLiteral("AddTime")).toDouble();
    return charge;
}

} // namespace

EntryRefund refundEntryCharge(const QString& vouCode, const QString& shiftCode) {
    const auto bill = db::firstRow(
        QStringLiteral("SELECT isRCFree FROM SY_OpenOrder WHERE vouCode = :v"), {{"v", vouCode}});
    if (!bill)
        throw db::DbError(QStringLiteral("单号[%1]不存在!").arg(vouCode));
    EntryRefund refund;
    if (bill->value(QStringLiteral("isRCFree")).toString() != QLatin1String("y"))
        return refund;
    const std::optional<RecordedCharge> charge = recordedCharge(vouCode);
    if (!charge || charge->card.isEmpty())
        return refund;

    // A spending row given back, in the unit the charge was taken in: it records the balance,
    // the uses and the points.
    members::CardMovement back;
    back.row.BillType = QStringLiteral("XF");
    back.row.lvouCode = vouCode;
    back.row.MemberType = charge->kind;
    back.row.CardTypeCode = charge->cardType;
    back.row.BanCiCode = shiftCode;
    back.row.money = back.row.time = back.row.points = LedgerChange{};
    back.stampLastSpending = true;
    if (charge->money > 0) {
        refund.money = charge->money;
        back.row.money->change = charge->money;
        back.row.Memo = QStringLiteral("刷卡入场取消返还金额");
    } else if (charge->uses > 0) {
        refund.uses = charge->uses;
        back.row.time->change = charge->uses;
        back.row.Memo = QStringLiteral("刷卡入场取消返还次数");
    } else {
        return refund;
    }
    std::optional<members::CardBalances> balances = members::lockCardBalances(charge->card);
    if (!balances)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在!").arg(charge->card));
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
