#include "orderdesk/checkout/TimedLines.h"

#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "frontdesk/billlock/BillLock.h"
#include "stock/GoodsPricing.h"
#include "stock/rules/Cents.h"

#include <vector>

namespace vadu::orderdesk {

namespace {

struct TimedLine {
    QString kvouCode;
    QString ruleCode;
    QDateTime begin;
    QDateTime end;
    double Discount = 1;
};

} // namespace

void pro_CalPriceRuleItemMoney(const CheckoutScope& scope, const QDateTime& now) {
    db::runOperation([&] {
        // The bills' rows first, in bill order, as ordering takes them: a checkout that has
        // closed them and summed their lines holds them until it has closed the lines too, so
        // the lines are priced either before that checkout sums them or not at all.
        for (const QString& bill : scopeBills(scope))
            frontdesk::holdBillRow(bill);
        const QVariantMap binds = scopeBinds(scope);
        std::vector<TimedLine> timed;
        {
            db::Sql q(QStringLiteral(
                          "SELECT a.kvouCode, b.PriceRuleCode, a.BegDateTime, a.EndDateTime, "
                          "a.Discount FROM SY_OrderDetail a JOIN Sp_ItemDetail b ON b.ItemCode = "
                          "a.ItemCode WHERE a.isCancel = 'n' AND a.isCheckOut = 'n' AND "
                          "COALESCE(b.isPriceRule, 'n') = 'y' AND COALESCE(b.PriceRuleCode, '') "
                          "<> ''") +
                      scopeCondition(scope, QStringLiteral("a.vouCode")) +
                      QStringLiteral(" ORDER BY a.kvouCode"));
            q.bind(binds).exec();
            while (q.next()) {
                TimedLine l;
                l.kvouCode = q.value(QStringLiteral("kvouCode")).toString();
                l.ruleCode = q.value(QStringLiteral("PriceRuleCode")).toString();
                l.begin = db::readDateTime(q.value(QStringLiteral("BegDateTime")));
                l.end = db::readDateTime(q.value(QStringLiteral("EndDateTime")));
                const QVariant d = q.value(QStringLiteral("Discount"));
                l.Discount = d.isNull() ? 1 : d.toDouble();
                timed.push_back(l);
            }
        }
        // Lines of other items: the receivable follows price, quantity and rate, so that the
        // card discounts, which change price and rate only, reach the totals.
        db::execute(
            QStringLiteral("UPDATE SY_OrderDetail SET MoneyTotal = %1 WHERE isCancel = "
                           "'n' AND isCheckOut = 'n' AND ItemCode NOT IN (SELECT ItemCode "
                           "FROM Sp_ItemDetail WHERE COALESCE(isPriceRule, 'n') = 'y' AND "
                           "COALESCE(PriceRuleCode, '') <> '')")
                    .arg(db::centsOf(QStringLiteral(
                        "COALESCE(price, 0) * COALESCE(number, 0) * COALESCE(Discount, 1)"))) +
                scopeCondition(scope, QStringLiteral("vouCode")),
            binds);
        for (const TimedLine& l : timed) {
            stock::Charge charge;
            if (l.begin.isValid())
                charge = stock::priceTimedLine(l.ruleCode, l.begin, l.end.isValid() ? l.end : now);
            db::execute(QStringLiteral("UPDATE SY_OrderDetail SET price = :c, Itemprice = :c, "
                                       "MoneyTotal = :m, MinsTotal = :mins WHERE kvouCode = :k AND "
                                       "isCancel = 'n' AND isCheckOut = 'n'"),
                        {{"c", charge.amount},
                         {"m", stock::roundCents(charge.amount * l.Discount)},
                         {"mins", charge.minutes},
                         {"k", l.kvouCode}});
        }
    });
}

} // namespace vadu::orderdesk
