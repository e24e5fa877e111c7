/*
 * Books private-trainer purchases against a member card and refunds them on delete. A purchase is
 * checked in two stages. entryRefusal validates the date, trainer and numbers without touching the
 * card. cardRefusal then locks the card and checks its status and balance, once in a separate
 * operation for the dialog and again inside the booking transaction. Booking inserts the
 * SY_PrivateTeach row and posts the spending to the card ledger. Deleting removes the unused
 * purchase row, then posts the reverse amount. Both writers lock the card before they write the
 * purchase row.
 */
#include "orderdesk/privateteach/PurchaseOperations.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/Refusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "members/ledger/CardLedger.h"
#include "members/rules/CardStatusRules.h"
#include "members/rules/RechargeRules.h"

#include <optional>

namespace vadu::orderdesk {

namespace {

// The card row read and locked inside the transaction; nothing when the card is gone.
std::optional<members::PostingCard> lockCard(const QString& cardCode) {
    // Existence is tested before the lock, so a missing card yields nothing, which the callers
    // turn into their own refusals.
    if (!db::exists(QStringLiteral("SELECT 1 FROM HY_Member WHERE CardCode = :c"),
                    {{"c", cardCode}}))
        return std::nullopt;
    return members::lockCardForPosting(cardCode);
}

// Posts a purchase (spent > 0) or its refund (spent < 0): the balance falls by what is spent,
// and the points, one per unit of money, rise by it; both in the spending row. A purchase's
// row names the purchase (`source`), so that what the purchase took is counted in the shift
// it was taken in.
QString postSpending(members::PostingCard& card, double spent, const QString& memo,
                     const QString& banCi, const QString& source = {}) {
    // Spent 300 moves the money by -300 and the points by +300; a refund (spent -300) reverses
    // both.
    members::CardMovement m;
    // Empty for a refund, since DeletePurchase passes no source.
    m.row.lvouCode = source;
    m.row.BillType = QStringLiteral("XF");
    m.row.money = LedgerChange{0, -spent};
    m.row.ZsMoney = 0;
    m.row.points = LedgerChange{0, spent};
    m.row.BanCiCode = banCi;
    m.row.Memo = memo;
    // Returns the ledger row's vouCode, which the results keep as ledgerVouCode.
    return members::postCardMovement(card, m);
}

} // namespace

// 150 per hour times 10 hours gives 1500; checkPurchase and PurchasePrivateTeach both use this, so
// they test and book the same amount.
double purchaseAmount(double price, double number) {
    return members::roundMoney(price * number);
}

bool isTrainer(const QString& pnl) {
    // COALESCE makes a NULL flag count as not a trainer.
    return SqlHasRows(QStringLiteral("SELECT pnl FROM HR_Personnel WHERE "
                                     "COALESCE(isTrainer, 'n') = 'y' AND pnl = :p"),
                      {{"p", pnl}});
}

namespace {

using framework::Refusal;

// The purchase entry's editors a refusal sends the operator back to.
const QString kPurchaseCardEdit = QStringLiteral("edtCardCode");
const QString kTrainerEdit = QStringLiteral("edtPnl");

framework::Check entryRefusal(const PurchaseInput& in) {
    const QString pnl = in.pnl.trimmed();
    if (!in.vouDate.isValid())
        return Refusal::info(QStringLiteral("请输入购买日期!"), kPurchaseCardEdit);
    if (pnl.isEmpty())
        return Refusal::info(QStringLiteral("请输入私教工号!"), kTrainerEdit);
    if (!isTrainer(pnl))
        return Refusal::error(QStringLiteral("私教工号[%1]不存在,请查证!").arg(pnl), kTrainerEdit);
    using framework::numberRefusal;
    // The last rule checks the unrounded product against the money rule, so a price and hours each
    // within their own rules can still be refused when together they exceed it.
    for (const QString& refused :
         {numberRefusal(in.Price, framework::unsignedMoneyRule(QStringLiteral("价格/时"))),
          numberRefusal(in.Number, framework::unsignedQuantityRule(QStringLiteral("购买小时"))),
          numberRefusal(in.GiveNumber, framework::unsignedQuantityRule(QStringLiteral("赠送小时"))),
          numberRefusal(in.Price * in.Number, framework::moneyRule(QStringLiteral("金额")))})
        if (!refused.isEmpty())
            return Refusal::info(refused, kPurchaseCardEdit);
    return {};
}

// The card's refusal: gone, frozen or lost, or not covering the amount.
framework::Check cardRefusal(const std::optional<members::PostingCard>& card, const QString& typed,
                             double amount) {
    if (!card)
        return Refusal::info(invalidCardCodeText(), kPurchaseCardEdit);
    if (QString r = members::cardStatusRefusal(card->CardStatus.trimmed(), typed); !r.isEmpty())
        return Refusal::info(r, kPurchaseCardEdit);
    // The change passed is negative because the purchase takes the amount out of the balance.
    if (!members::balanceCoversChange(*card, -amount))
        return Refusal::info(
            QStringLiteral("卡中余额不足[%1],请及时充值!").arg(members::shortAmount(amount)),
            kPurchaseCardEdit);
    return {};
}

// A delete's refusal, in a warning box.
[[noreturn]] void refuseDelete(const QString& text) {
    throw framework::Refused(Refusal::warning(text));
}

} // namespace

framework::Check checkPurchase(const PurchaseInput& in) {
    if (framework::Check refused = entryRefusal(in))
        return refused;
    // The card is locked in its own operation that writes nothing, so the booking must lock and
    // check it again.
    return db::runOperation([&] {
        return cardRefusal(lockCard(in.CardCode.trimmed()), in.CardCode.trimmed(),
                           purchaseAmount(in.Price, in.Number));
    });
}

PurchaseResult PurchasePrivateTeach(const PurchaseInput& in) {
    const QString pnl = in.pnl.trimmed();
    if (framework::Check refused = entryRefusal(in))
        return framework::refusedWith<PurchaseResult>(*refused);
    // Both values are computed once, outside the transaction; 10 hours bought and 2 given store
    // NumberTotal 12.
    const double amount = purchaseAmount(in.Price, in.Number);
    const double totalHours =
        framework::kindValue(db::ColumnKind::Quantity, in.Number + in.GiveNumber);

    return framework::runRefusable<PurchaseResult>([&] {
        framework::askRightNow(in.right);
        PurchaseResult res;
        res.MoneyTotal = amount;
        res.NumberTotal = totalHours;
        auto card = lockCard(in.CardCode.trimmed());
        // Rechecked on the locked row, so a balance spent elsewhere since checkPurchase refuses
        // here.
        framework::recheck(cardRefusal(card, in.CardCode.trimmed(), amount));
        // A caller-supplied vouCode is kept; an empty one draws a new "SJ" number dated by the
        // purchase date.
        res.vouCode =
            in.vouCode.isEmpty() ? GetNextBillNo(QStringLiteral("SJ"), in.vouDate) : in.vouCode;
        const QDateTime created = in.CreateDateTime.isValid() ? in.CreateDateTime : Clock::now();
        // UseNumber starts NULL, which the hours expressions read as 0.
        db::execute(
            QStringLiteral(
                "INSERT INTO SY_PrivateTeach (vouCode, vouDate, CardCode, MemberType, "
                "CardTypeCode, pnl, Price, Number, GiveNumber, NumberTotal, UseNumber, MoneyTotal, "
                "MC_NM, BanCiCode, shUser, shdate, Memo, CreateUser, CreateDateTime) VALUES (:v, "
                ":d, :c, :mt, :ct, :p, :price, :n, :g, :nt, NULL, :m, '', '', '', NULL, :memo, "
                ":u, :t)"),
            {{"v", res.vouCode},
             {"d", db::toDbDate(in.vouDate)},
             {"c", card->CardCode},
             {"mt", card->MemberType},
             {"ct", card->CardTypeCode},
             {"p", pnl},
             {"price", in.Price},
             {"n", in.Number},
             {"g", in.GiveNumber},
             {"nt", totalHours},
             {"m", amount},
             {"memo", in.Memo},
             {"u", LoginUserId()},
             {"t", db::toDbDateTime(created)}});
        // The ledger row names the new purchase as its source and the trimmed trainer number in
        // its memo.
        res.ledgerVouCode = postSpending(*card, amount, QStringLiteral("私教[%1]购买").arg(pnl),
                                         in.BanCiCode, res.vouCode);
        return res;
    });
}

DeletePurchaseResult DeletePurchase(const QString& vouCode, const QString& banCiCode,
                                    const framework::WriteRight& right) {
    return framework::runRefusable<DeletePurchaseResult>([&] {
        framework::askRightNow(right);
        DeletePurchaseResult res;
        const auto purchase =
            db::firstRow(QStringLiteral("SELECT CardCode, pnl, MoneyTotal FROM SY_PrivateTeach "
                                        "WHERE vouCode = :v"),
                         {{"v", vouCode}});
        if (!purchase)
            refuseDelete(nothingToDeleteText());
        const QString cardCode = purchase->value(QStringLiteral("CardCode")).toString();
        const QString pnl = purchase->value(QStringLiteral("pnl")).toString();
        const double amount = purchase->value(QStringLiteral("MoneyTotal")).toDouble();
        // Card first (lock order), then the purchase, which must still be unused and on
        // that card: a consumption or a transfer booked meanwhile blocks the refund.
        auto card = lockCard(cardCode);
        if (!card)
            refuseDelete(QStringLiteral("会员卡号[%1]已不存在,不允许删除!").arg(cardCode));
        const int deleted = db::execute(
            QStringLiteral("DELETE FROM SY_PrivateTeach WHERE vouCode = :v AND CardCode = :c "
                           "AND COALESCE(UseNumber, 0) <= 0"),
            {{"v", vouCode}, {"c", cardCode}});
        // Nothing deleted has three causes, told apart by rereading UseNumber by vouCode alone:
        // null means the purchase is gone, above 0 means hours were used, anything else means it
        // now sits on another card.
        if (deleted != 1) {
            const QVariant used = db::scalar(
                QStringLiteral("SELECT COALESCE(UseNumber, 0) FROM SY_PrivateTeach WHERE "
                               "vouCode = :v"),
                {{"v", vouCode}});
            refuseDelete(used.isNull() ? nothingToDeleteText()
                         : used.toDouble() > 0
                             ? QStringLiteral("私教已经使用了,不允许删除")
                             : QStringLiteral("会员卡号[%1]已更改,请重试!").arg(cardCode));
        }
        // Refunds the stored MoneyTotal rather than a recomputed amount; the ledger row names no
        // source purchase.
        res.ledgerVouCode = postSpending(
            *card, -amount, QStringLiteral("私教[%1]购买删除,返还金额").arg(pnl), banCiCode);
        res.refunded = amount;
        return res;
    });
}

} // namespace vadu::orderdesk
