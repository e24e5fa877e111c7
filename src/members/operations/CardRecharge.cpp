#include "members/operations/CardRecharge.h"

#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/Refusal.h"
#include "members/cards/FindCard.h"
#include "members/rules/CardStatusRules.h"
#include "members/rules/PointsRounding.h"
#include "members/rules/RechargeRules.h"

namespace vadu::members {

namespace {

// Refuses the recharge with `text` unless it is empty: the transaction rolls back.
void refuseIf(const QString& text) {
    if (!text.isEmpty())
        throw framework::Refused(text);
}

QString notFoundOf(const QString& kind) {
    if (kind == QLatin1String("1"))
        return storedValueCardQuery().notFound;
    if (kind == QLatin1String("2"))
        return countCardQuery().notFound;
    return periodCardQuery().notFound;
}

// The card as read for the posting, or the refusal of its state.
QString refusalOf(const PostingCard& card, const QString& kind) {
    if (card.MemberType != kind)
        return notFoundOf(kind);
    return cardStatusRefusal(card.CardStatus.trimmed(), card.CardCode);
}

// The salesperson's commission on a recharge of d (wallet amount or fee), with what the card's
// earlier commissions and the money that earned them leave standing.
double commissionOn(const PostingCard& card, double d, const RechargeStanding& standing) {
    if (card.SalePnl.trimmed().isEmpty())
        return 0;
    const double tier = d > 0 ? tierAmount(d, commissionTier(card.CardTypeCode, d)) : 0;
    return rechargeCommission(card.SalePnl, card.isTopUpTc, d, tier, standing);
}

// The wallet part worked out from the locked card: d, gift, AddMoney, commission. A recharge
// gets its tiers' gift; a correction takes back its share of the gift that stands.
struct WalletPart {
    double d = 0;
    double gift = 0;
    double addMoney = 0;
    double commission = 0;
};

WalletPart workOutWallet(const PostingCard& card, const std::vector<PaymentLine>& lines,
                         const RechargesStanding& standing) {
    WalletPart w;
    w.d = paymentSum(lines);
    w.gift = w.d > 0 ? tierAmount(w.d, giftTier(card.CardTypeCode, w.d))
                     : correctionTakeBack(w.d, standing.gift);
    w.addMoney = roundMoney(w.d + w.gift);
    w.commission = commissionOn(card, w.d, standing.commission);
    return w;
}

QString balanceRefusal(const PostingCard& card, double change) {
    if (balanceCoversChange(card, change))
        return QString();
    return QStringLiteral("卡余额[%1]不足[%2],请查证!")
        .arg(shortAmount(card.CardYuE), shortAmount(-change));
}

CardMovement rechargeOf(const PostingCard& card, const QString& banCi) {
    CardMovement m;
    m.row.BillType = QStringLiteral("CZ");
    m.row.SalePnl = card.SalePnl;
    m.row.BanCiCode = banCi;
    return m;
}

// Posts the wallet row with its payment rows.
QString postWallet(PostingCard& card, const std::vector<PaymentLine>& lines, const WalletPart& w,
                   const QString& banCi) {
    CardMovement m = rechargeOf(card, banCi);
    m.row.money = LedgerChange{0, w.addMoney};
    m.row.ZsMoney = w.gift;
    m.row.TcMoney = w.commission;
    const QString vou = postCardMovement(card, m);
    appendPaymentLines(vou, lines);
    return vou;
}

// A payment line or sum that is not finite or out of the money range.
QString rechargeLinesRefusal(const std::vector<PaymentLine>& lines) {
    const framework::NumberRule rule = framework::moneyRule(QStringLiteral("结账金额"));
    double sum = 0;
    for (const PaymentLine& l : lines) {
        sum += l.CheckoutMoney;
        for (const double amount : {l.CheckoutMoney, sum})
            if (QString refused = framework::numberRefusal(amount, rule); !refused.isEmpty())
                return refused;
    }
    return {};
}

} // namespace

RechargeResult rechargeWallet(const WalletRechargeInput& input) {
    return framework::runRefusable<RechargeResult>([&] {
        framework::askRightNow(input.right);
        RechargeResult r;
        refuseIf(rechargeLinesRefusal(input.lines));
        PostingCard card = lockCardForPosting(input.CardCode);
        refuseIf(refusalOf(card, QStringLiteral("1")));
        if (paymentSum(input.lines) == 0)
            throw framework::Refused(QStringLiteral("充值金额合计不能为0!"));
        const WalletPart w = workOutWallet(card, input.lines, standingOfRecharges(card.CardCode));
        refuseIf(balanceRefusal(card, w.addMoney));
        r.walletVouCode = postWallet(card, input.lines, w, input.BanCiCode);
        r.gift = w.gift;
        r.addMoney = w.addMoney;
        r.walletCommission = w.commission;
        return r;
    });
}

RechargeResult rechargeMembership(const MembershipRechargeInput& input) {
    const bool count = input.MemberType == QLatin1String("2");
    return framework::runRefusable<RechargeResult>([&] {
        framework::askRightNow(input.right);
        RechargeResult r;
        if (!input.wallet && !input.fee)
            throw framework::Refused(QStringLiteral("请选择充值项目!"));
        for (const auto* lines : {&input.wallet, &input.fee})
            if (*lines)
                refuseIf(rechargeLinesRefusal(**lines));
        refuseIf(framework::numberRefusal(
            input.number, framework::quantityRule(count ? QStringLiteral("充值次数")
                                                        : QStringLiteral("充值天数"))));
        PostingCard card = lockCardForPosting(input.CardCode);
        refuseIf(refusalOf(card, input.MemberType));
        const auto n = static_cast<long long>(roundSnappedHalfEven(input.number));
        if ((input.wallet && paymentSum(*input.wallet) == 0) ||
            (input.fee && paymentSum(*input.fee) == 0))
            throw framework::Refused(QStringLiteral("充值金额合计不能为0!"));
        if (input.fee && n == 0)
            throw framework::Refused(count ? QStringLiteral("请输入充值次数!")
                                           : QStringLiteral("请输入充值天数!"));
        // Both rows of a posting see the commissions that stood before it: the first
        // recharge earns on its wallet and its fee row alike. A correction of the fee takes
        // back its share of what stands after the wallet row.
        const RechargesStanding standing = standingOfRecharges(card.CardCode);
        WalletPart w;
        if (input.wallet) {
            w = workOutWallet(card, *input.wallet, standing);
            refuseIf(balanceRefusal(card, w.addMoney));
        }
        if (input.fee && count && n < 0 && card.CardTime + double(n) < 0)
            throw framework::Refused(QStringLiteral("卡余次[%1]不足[%2],请查证!")
                                         .arg(shortAmount(card.CardTime))
                                         .arg(-n));
        if (input.wallet) {
            r.walletVouCode = postWallet(card, *input.wallet, w, input.BanCiCode);
            r.gift = w.gift;
            r.addMoney = w.addMoney;
            r.walletCommission = w.commission;
        }
        if (input.fee) {
            const double f = paymentSum(*input.fee);
            CardMovement m = rechargeOf(card, input.BanCiCode);
            m.row.shipFree = LedgerChange{0, f};
            const RechargeStanding afterWallet{standing.commission.given + w.commission,
                                               standing.commission.money + w.d};
            m.row.TcMoney = commissionOn(card, f, f > 0 ? standing.commission : afterWallet);
            r.feeCommission = *m.row.TcMoney;
            if (count)
                m.row.time = LedgerChange{0, double(n)};
            else
                // Days run on from the old end date; without one from today (the ledger keeps
                // the old end date empty).
                m.row.days = LedgerDays{QDate(), double(n), Clock::today()};
            r.feeVouCode = postCardMovement(card, m);
            appendPaymentLines(r.feeVouCode, *input.fee);
        }
        return r;
    });
}

} // namespace vadu::members
