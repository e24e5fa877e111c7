/*
 * Builds the card-side pieces of a posting: it reads and locks a card row, sums and stores a
 * recharge's payment split, picks a card type's gift or commission tier for an amount, and totals
 * what the card's "CZ" recharges leave standing. All of them run inside the caller's transaction,
 * so the lock taken by lockCardForPosting holds until that transaction ends.
 */
#include "members/ledger/CardLedger.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"

namespace vadu::members {

PostingCard lockCardForPosting(const QString& cardCode) {
    // The dialect's forUpdate suffix makes the select take the row lock; cardBalanceColumns
    // supplies the balance columns that cardBalancesOf reads back.
    const auto row = db::firstRow(
        QStringLiteral("SELECT %1, ChipCode, MemberName, CardStatus, SalePnl, CZMoneyTotal, "
                       "CardPwd FROM HY_Member WHERE CardCode = :c")
                .arg(cardBalanceColumns()) +
            db::Database::dialect().forUpdate(),
        {{"c", cardCode}});
    if (!row)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在!").arg(cardCode));
    PostingCard c;
    // Only the CardBalances base of c is assigned; the other fields are filled one by one below.
    static_cast<CardBalances&>(c) = cardBalancesOf(*row);
    auto text = [&](const char* f) { return row->value(QLatin1String(f)).toString(); };
    c.ChipCode = text("ChipCode");
    c.MemberName = text("MemberName");
    c.CardStatus = text("CardStatus");
    c.SalePnl = text("SalePnl").trimmed();
    c.CZMoneyTotal = row->value(QStringLiteral("CZMoneyTotal")).toDouble();
    c.CardPwd = row->value(QStringLiteral("CardPwd"));
    // The card type is not locked: its commission rule is read as it stands.
    c.isTopUpTc =
        db::scalar(QStringLiteral("SELECT isTopUpTc FROM HY_CardType WHERE CardTypeCode = :t"),
                   {{"t", c.CardTypeCode}})
            .toString()
            .trimmed();
    return c;
}

double paymentSum(const std::vector<PaymentLine>& lines) {
    // The total is rounded once after the loop, not line by line, and an empty list gives 0.
    double sum = 0;
    for (const PaymentLine& l : lines)
        sum += l.CheckoutMoney;
    return roundMoney(sum);
}

void appendPaymentLines(const QString& vouCode, const std::vector<PaymentLine>& lines) {
    // One statement is rebound and run for each line, so an empty list inserts nothing.
    db::Sql insert(QStringLiteral("INSERT INTO HY_CardioDetail (vouCode, CheckoutTypeCode, "
                                  "CheckoutMoney) VALUES (:v, :t, :m)"));
    for (const PaymentLine& l : lines)
        insert.bind({{"v", vouCode}, {"t", l.CheckoutTypeCode}, {"m", l.CheckoutMoney}}).exec();
}

namespace {

std::optional<RechargeTier> tierOf(const QString& table, const QString& rate, const QString& money,
                                   const QString& cardTypeCode, double d) {
    // Table and column names cannot be bound, so they are spliced in; they come only from giftTier
    // and commissionTier.
    db::Sql q(QStringLiteral("SELECT ID, TopUpMoney, %1, %2 FROM %3 WHERE CardTypeCode = :t")
                  .arg(rate, money, table));
    q.bind(QStringLiteral("t"), cardTypeCode).exec();
    std::vector<RechargeTier> tiers;
    while (q.next())
        tiers.push_back(RechargeTier{q.value(1).toDouble(), q.value(2).toDouble(),
                                     q.value(3).toDouble(), q.value(0).toLongLong()});
    return chooseTier(tiers, d);
}

} // namespace

std::optional<RechargeTier> giftTier(const QString& cardTypeCode, double d) {
    return tierOf(QStringLiteral("HY_CardTypeTopUpGive"), QStringLiteral("GiveRate"),
                  QStringLiteral("GiveMoney"), cardTypeCode, d);
}

std::optional<RechargeTier> commissionTier(const QString& cardTypeCode, double d) {
    return tierOf(QStringLiteral("HY_CardTypeTopUpTc"), QStringLiteral("TcRate"),
                  QStringLiteral("TcMoney"), cardTypeCode, d);
}

RechargesStanding standingOfRecharges(const QString& cardCode) {
    // The outer COALESCE gives 0 for a card with no recharges, and the inner one counts a null
    // gift as 0. For example, AddMoney 100 with ZsMoney 20 and AddShipFree 5 gives gift 20, wallet
    // 80 and fees 5.
    const auto row =
        db::firstRow(QStringLiteral("SELECT COALESCE(SUM(ZsMoney), 0) AS gift, "
                                    "COALESCE(SUM(AddMoney - COALESCE(ZsMoney, 0)), 0) AS wallet, "
                                    "COALESCE(SUM(TcMoney), 0) AS commission, "
                                    "COALESCE(SUM(AddShipFree), 0) AS fees "
                                    "FROM HY_Cardio WHERE CardCode = :c AND bill_no = 'CZ'"),
                     {{"c", cardCode}});
    auto value = [&](const char* f) { return row ? row->value(QLatin1String(f)).toDouble() : 0.0; };
    RechargesStanding s;
    s.gift = RechargeStanding{value("gift"), value("wallet")};
    // Commission is weighed against wallet money plus fees. In the example above that is 80 + 5 =
    // 85.
    s.commission = RechargeStanding{value("commission"), value("wallet") + value("fees")};
    return s;
}

} // namespace vadu::members
