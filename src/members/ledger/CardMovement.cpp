#include "members/ledger/CardMovement.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/Tolerance.h"
#include "framework/refusal/Refusal.h"
#include "members/rules/RechargeRules.h"

namespace vadu::members {

namespace {

bool isRecharge(const QString& kind) {
    return kind == QLatin1String("CZ") || kind == QLatin1String("ZZ");
}

bool isSpending(const QString& kind) {
    return kind == QLatin1String("XF");
}

// The one refusal of every movement: a balance below the overdraft allowance, or uses or
// points below zero (a computed 0.9999999999 still counts as one). `pointsChange` is the whole
// change of the points, the row's and those it does not record.
void refuseWhatNoMovementMay(const CardBalances& card, const CardLedgerEntry& e,
                             double pointsChange) {
    if (e.money && !balanceCoversChange(card, e.money->change))
        throw framework::Refused(
            QStringLiteral("会员卡号[%1]卡中余额[%2]不足[%3],不能记账!")
                .arg(card.CardCode, shortAmount(card.CardYuE), shortAmount(-e.money->change)));
    if (e.time && e.time->change < 0 &&
        card.CardTime + e.time->change < -framework::kNumberTolerance)
        throw framework::Refused(
            QStringLiteral("会员卡号[%1]卡中次数[%2]不足[%3],不能记账!")
                .arg(card.CardCode, shortAmount(card.CardTime), shortAmount(-e.time->change)));
    if (pointsChange < 0 && card.CardJiFen + pointsChange < -framework::kNumberTolerance)
        throw framework::Refused(
            QStringLiteral("会员卡号[%1]卡中积分[%2]不足[%3],不能记账!")
                .arg(card.CardCode, shortAmount(card.CardJiFen), shortAmount(-pointsChange)));
}

// The member row's update: its assignments and their values.
struct MemberUpdate {
    QString assignments;
    QVariantMap binds;
    void add(const QString& assignment) {
        if (!assignments.isEmpty())
            assignments += QLatin1String(", ");
        assignments += assignment;
    }
    void set(const QString& assignment, const char* name, const QVariant& value) {
        add(assignment);
        binds.insert(QLatin1String(name), value);
    }
};

// `e` is the movement's row with its before-values.
MemberUpdate memberUpdateOf(const CardMovement& m, const CardLedgerEntry& e, double moneyChange,
                            double timeChange, double pointsChange) {
    const QString& kind = e.BillType;
    MemberUpdate u;
    if (moneyChange != 0) {
        // Each amount is summed in the statement and stored in whole cents: three recharges
        // of 0.10 leave 0.30, and spending it leaves exactly 0.
        QString a = QStringLiteral("CardYuE = ") + db::centsAdded("CardYuE", ":m");
        if (isRecharge(kind)) {
            a += QStringLiteral(", CZMoneyTotal = ") + db::centsAdded("CZMoneyTotal", ":m");
        } else if (isSpending(kind)) {
            // The spending total grows by what the balance loses.
            a += QStringLiteral(", XFMoneyTotal = ") + db::centsAdded("XFMoneyTotal", ":spent");
            u.binds.insert(QStringLiteral("spent"), -moneyChange);
        }
        u.set(a, "m", moneyChange);
    }
    // Uses and points are summed in the statement and stored to their kind's decimals, as the
    // amounts are: three rentals earning 0.10 points leave 0.30.
    using db::ColumnKind;
    if (timeChange != 0) {
        QString a =
            QStringLiteral("CardTime = ") + db::kindAdded(ColumnKind::Quantity, "CardTime", ":t");
        if (isRecharge(kind))
            a += QStringLiteral(", CZTimeTotal = ") +
                 db::kindAdded(ColumnKind::Quantity, "CZTimeTotal", ":t");
        else if (isSpending(kind)) {
            // The uses spent grow by what the card loses.
            a += QStringLiteral(", XFTimeTotal = ") +
                 db::kindAdded(ColumnKind::Quantity, "XFTimeTotal", ":used");
            u.binds.insert(QStringLiteral("used"), -timeChange);
        }
        u.set(a, "t", timeChange);
    }
    if (pointsChange != 0) {
        // Spending earns points (or, reversed, gives them back); an exchange only spends them.
        QString a =
            QStringLiteral("CardJiFen = ") + db::kindAdded(ColumnKind::Points, "CardJiFen", ":j");
        if (isSpending(kind))
            a += QStringLiteral(", JiFenTotal = ") +
                 db::kindAdded(ColumnKind::Points, "JiFenTotal", ":j");
        u.set(a, "j", pointsChange);
    }
    if (e.shipFree)
        u.set(QStringLiteral("CardShipFree = :f, ShipFreeTotal = ") +
                  db::centsAdded("ShipFreeTotal", ":f"),
              "f", e.shipFree->change);
    if (e.days)
        u.set(QStringLiteral("CardEndDate = :end"), "end", db::toDbDate(e.days->after()));
    else if (m.endDateOutsideLedger)
        u.set(QStringLiteral("CardEndDate = :end"), "end", db::toDbDate(*m.endDateOutsideLedger));
    if (m.startDate)
        u.set(QStringLiteral("CardStartDate = :start"), "start", db::toDbDate(*m.startDate));
    if (m.stampLastSpending)
        u.set(QStringLiteral("LastXFDateTime = :now"), "now", db::toDbDateTime(Clock::now()));
    return u;
}

} // namespace

QString cardBalanceColumns() {
    return QStringLiteral("CardCode, MemberType, CardTypeCode, isOverdraft, Overdraft, CardYuE, "
                          "CardTime, CardJiFen, ShipFreeTotal, CardEndDate");
}

namespace {

// The balances from the first values of a row, in the order of cardBalanceColumns().
template <class ValueAt> CardBalances balancesAt(const ValueAt& value) {
    CardBalances c;
    c.CardCode = value(0).toString();
    c.MemberType = value(1).toString();
    c.CardTypeCode = value(2).toString();
    c.isOverdraft = value(3).toString();
    c.Overdraft = value(4).toDouble();
    c.CardYuE = value(5).toDouble();
    c.CardTime = value(6).toDouble();
    c.CardJiFen = value(7).toDouble();
    c.ShipFreeTotal = value(8).toDouble();
    c.CardEndDate = db::readDate(value(9));
    return c;
}

} // namespace

CardBalances cardBalancesOf(const QSqlRecord& row) {
    return balancesAt([&](int i) { return row.value(i); });
}

std::optional<CardBalances> lockCardBalances(const QString& cardCode) {
    db::Sql q(
        QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c").arg(cardBalanceColumns()) +
        db::Database::dialect().forUpdate());
    q.bind(QStringLiteral("c"), cardCode).exec();
    if (!q.next())
        return std::nullopt;
    return balancesAt([&](int i) { return q.value(i); });
}

bool balanceCoversChange(const CardBalances& card, double moneyChange) {
    return balanceCovers(card.CardYuE, moneyChange,
                         overdraftAllowance(card.isOverdraft, card.Overdraft));
}

QString postCardMovement(CardBalances& card, const CardMovement& movement) {
    CardLedgerEntry e = movement.row;
    e.CardCode = card.CardCode;
    if (e.MemberType.isEmpty())
        e.MemberType = card.MemberType;
    if (e.CardTypeCode.isEmpty())
        e.CardTypeCode = card.CardTypeCode;
    // Money reaches the ledger and the card in whole cents, as it is shown.
    for (std::optional<LedgerChange>* amount : {&e.money, &e.shipFree})
        if (*amount)
            (*amount)->change = framework::roundCents((*amount)->change);
    e.ZsMoney = framework::roundCents(e.ZsMoney);
    // Uses and points are taken to their kind's decimals before they are posted (a
    // checkout's 8.100000000000001 points are 8.1).
    if (e.time)
        e.time->change = framework::kindValue(db::ColumnKind::Quantity, e.time->change);
    if (e.points)
        e.points->change = framework::kindValue(db::ColumnKind::Points, e.points->change);
    if (e.TcMoney)
        *e.TcMoney = framework::roundCents(*e.TcMoney);
    if (e.money)
        e.money->before = card.CardYuE;
    if (e.time)
        e.time->before = card.CardTime;
    if (e.points)
        e.points->before = card.CardJiFen;
    if (e.shipFree)
        e.shipFree->before = card.ShipFreeTotal;
    if (e.days)
        e.days->before = card.CardEndDate;
    const double points = framework::kindValue(
        db::ColumnKind::Points, (e.points ? e.points->change : 0) + movement.pointsOutsideLedger);
    refuseWhatNoMovementMay(card, e, points);

    QString vouCode;
    if (e.money || e.time || e.points || e.shipFree || e.days)
        vouCode = AppendCardLedgerRow(e);

    const double money = e.money ? e.money->change : 0;
    const double time = e.time ? e.time->change : 0;
    MemberUpdate u = memberUpdateOf(movement, e, money, time, points);
    if (!u.assignments.isEmpty()) {
        u.binds.insert(QStringLiteral("card"), card.CardCode);
        const int n = db::execute(QStringLiteral("UPDATE HY_Member SET ") + u.assignments +
                                      QStringLiteral(" WHERE CardCode = :card"),
                                  u.binds);
        if (n != 1)
            throw db::DbError(QStringLiteral("会员卡号[%1]不存在,不能记账!").arg(card.CardCode));
    }
    card.CardYuE = framework::roundCents(card.CardYuE + money);
    card.CardTime = framework::kindValue(db::ColumnKind::Quantity, card.CardTime + time);
    card.CardJiFen = framework::kindValue(db::ColumnKind::Points, card.CardJiFen + points);
    if (e.shipFree)
        card.ShipFreeTotal = e.shipFree->afterInCents();
    if (e.days)
        card.CardEndDate = e.days->after();
    else if (movement.endDateOutsideLedger)
        card.CardEndDate = *movement.endDateOutsideLedger;
    return vouCode;
}

} // namespace vadu::members
