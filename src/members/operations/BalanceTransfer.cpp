/*
 * Moves an amount from one card's balance to another's. transferBalance checks the amount and the
 * two card numbers and verifies the typed password against the stored hash before any transaction.
 * Inside runRefusable it then asks for the operator's right, locks both cards and checks their
 * status, the password and the giver's balance. Last it posts two "ZZ" movements through
 * postTransfer, so every balance and total change goes through postCardMovement.
 */
#include "members/operations/BalanceTransfer.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/Refusal.h"
#include "members/cards/FindCard.h"
#include "members/ledger/CardLedger.h"
#include "members/rules/CardStatusRules.h"
#include "members/rules/RechargeRules.h"

namespace vadu::members {

namespace {

using framework::Refusal;

// The transfer dialog's editors a refusal sends the operator back to.
const QString kAmountEdit = QStringLiteral("edtZzMoney");
const QString kPasswordEdit = QStringLiteral("edtZzPwd");

// One side of the transfer: a "ZZ" row numbered with the recharges' code.
QString postTransfer(PostingCard& card, double change, const QString& memo, const QString& banCi) {
    CardMovement m;
    m.row.BillType = QStringLiteral("ZZ");
    m.row.NumberCode = QStringLiteral("CZ");
    // The before-value 0 is only a placeholder: postCardMovement replaces it with the locked
    // card's balance.
    m.row.money = LedgerChange{0, change};
    m.row.ZsMoney = 0;
    m.row.BanCiCode = banCi;
    m.row.Memo = memo;
    return postCardMovement(card, m);
}

} // namespace

TransferResult transferBalance(const TransferInput& in) {
    // Every check and both postings use the rounded amount, never the typed one.
    const double amount = roundMoney(in.amount);
    const QString from = in.FromCardCode.trimmed();
    const QString to = in.ToCardCode.trimmed();
    // Written as a negation so that a NaN amount is refused too, because NaN > 0 is false.
    if (!(amount > 0))
        return framework::refusedWith<TransferResult>(
            Refusal::info(QStringLiteral("转账金额必须大于0!"), kAmountEdit));
    if (const QString refused =
            framework::numberRefusal(amount, framework::moneyRule(QStringLiteral("转账金额")));
        !refused.isEmpty())
        return framework::refusedWith<TransferResult>(Refusal::info(refused, kAmountEdit));
    // The numbers are compared after trimming, so the same card typed with extra spaces still
    // counts as the same card.
    if (from == to)
        return framework::refusedWith<TransferResult>(
            Refusal::info(QStringLiteral("转账会员卡号与接收转账会员卡号不能相同!")));
    // The password is checked before the transaction (the hash takes a while); the posting
    // then requires the same stored password.
    const QVariant storedPwd = db::scalar(
        QStringLiteral("SELECT CardPwd FROM HY_Member WHERE CardCode = :c"), {{"c", from}});
    // passwordOk only reflects the value read here. The check at the lock also requires the stored
    // password to be unchanged, so a password changed in between refuses the transfer.
    const bool passwordOk = db::PasswordHash::verify(in.password, storedPwd);

    return framework::runRefusable<TransferResult>([&] {
        framework::askRightNow(in.right);
        TransferResult res;
        // Both cards locked in card-number order.
        const bool fromFirst = from < to;
        PostingCard first = lockCardForPosting(fromFirst ? from : to);
        PostingCard second = lockCardForPosting(fromFirst ? to : from);
        PostingCard& giver = fromFirst ? first : second;
        PostingCard& receiver = fromFirst ? second : first;
        for (const PostingCard* c : {&giver, &receiver})
            if (const QString refused = cardStatusRefusal(c->CardStatus.trimmed(), c->CardCode);
                !refused.isEmpty())
                throw framework::Refused(refused);
        if (!passwordOk || giver.CardPwd.toString() != storedPwd.toString())
            throw framework::Refused(wrongPasswordText(), kPasswordEdit);
        // This is checked here to refuse with the transfer's own text before postCardMovement
        // applies the same overdraft rule.
        if (!balanceCoversChange(giver, -amount))
            throw framework::Refused(QStringLiteral("卡余额[%1]不足[%2],请查证!")
                                         .arg(shortAmount(giver.CardYuE), shortAmount(amount)));
        // The giver is posted first. If the receiver's posting then fails, the whole transaction
        // rolls back, the giver's row included.
        res.outVouCode = postTransfer(
            giver, -amount, transferOutMemo(amount, receiver.CardCode, receiver.MemberName),
            in.BanCiCode);
        res.inVouCode =
            postTransfer(receiver, amount, transferInMemo(amount, giver.CardCode, giver.MemberName),
                         in.BanCiCode);
        return res;
    });
}

} // namespace vadu::members
