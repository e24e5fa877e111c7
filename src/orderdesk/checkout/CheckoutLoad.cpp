/*
 * Reads what the checkout dialog shows for a scope of bills (the bills, their deposits, their
 * lines, the payment types, a member by card) and writes onto open lines the card type's discounts
 * and the cashier's hand edits of price or discount. Every scoped statement appends scopeCondition
 * on the column that names the bill and binds scopeBinds(scope). A member lookup is not read-only:
 * after finding an active card it calls ApplyCardDiscounts. Each hand edit asks for the right,
 * re-reads the line and updates it under the same open-line conditions inside one refusable run,
 * so a line closed meanwhile is refused and nothing stays written.
 */
#include "orderdesk/checkout/CheckoutOperations.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/numbers/Money.h"
#include "framework/routines/SharedRoutines.h"
#include "members/rules/CardStatusRules.h"
#include "orderdesk/checkout/rules/LineEditRules.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vadu::orderdesk {

namespace {

// Only a trimmed "y" is true; null, empty or any other text is false.
bool flag(const QVariant& v) {
    return v.toString().trimmed() == QLatin1String("y");
}

// The line statements of the card discounts: non-gift, open lines of discountable items of
// the checkout's bills, narrowed by `extra` (an item type or an item).
QString discountableLines(const CheckoutScope& scope, const QString& extra) {
    // The `extra` text is spliced inside the Sp_ItemDetail subquery, before its closing
    // parenthesis, so it narrows by the item's own columns; the scope condition comes after,
    // outside the subquery. A caller passing `extra` must also bind the names it uses (itemType,
    // item).
    return QStringLiteral(" WHERE isGive = 'n' AND isCancel = 'n' AND isCheckOut = 'n' AND "
                          "ItemCode IN (SELECT ItemCode FROM Sp_ItemDetail WHERE "
                          "COALESCE(isDiscount, 'n') = 'y'") +
           extra + QStringLiteral(")") + scopeCondition(scope, QStringLiteral("vouCode"));
}

} // namespace

CheckoutBills LoadCheckoutBills(const CheckoutScope& scope) {
    CheckoutBills r;
    {
        // Ordered by vouCode, so the front() taken for a single bill below is the uncancelled bill
        // with the lowest number.
        db::Sql q(QStringLiteral("SELECT * FROM SY_OpenOrder WHERE isCancel = 'n'") +
                  scopeCondition(scope, QStringLiteral("vouCode")) +
                  QStringLiteral(" ORDER BY vouCode"));
        q.bind(scopeBinds(scope)).exec();
        while (q.next())
            r.bills.push_back(q.query().record());
    }
    {
        // Deposits belong to the checkout through their head's opvouCode, not the detail's
        // vouCode. The LEFT JOIN keeps a row whose payment type no longer exists, with a null
        // name.
        db::Sql q(QStringLiteral(
                      "SELECT d.vouCode, d.RowNo, d.CheckoutTypeCode, t.CheckoutTypeName, "
                      "d.CheckoutMoney, a.opvouCode FROM SY_OrderDepositaDetail d JOIN "
                      "SY_OrderDeposita a ON a.vouCode = d.vouCode LEFT JOIN Sys_CheckoutType t "
                      "ON t.CheckoutTypeCode = d.CheckoutTypeCode WHERE 1 = 1") +
                  scopeCondition(scope, QStringLiteral("a.opvouCode")) +
                  QStringLiteral(" ORDER BY d.vouCode, d.RowNo"));
        q.bind(scopeBinds(scope)).exec();
        while (q.next()) {
            r.depositTotal += q.value(QStringLiteral("CheckoutMoney")).toDouble();
            r.deposits.push_back(q.query().record());
        }
    }
    auto text = [](const QSqlRecord& bill, const char* field) {
        return bill.value(QLatin1String(field)).toString();
    };
    // A bill is named by its wristband, else by its number.
    const auto billName = [&text](const QSqlRecord& bill) {
        const QString wristband = text(bill, "ShouPaiCode");
        return wristband.isEmpty() ? QStringLiteral("开单号：") + text(bill, "vouCode")
                                   : QStringLiteral("手牌号：") + wristband;
    };
    // memberKnown starts false for a group and turns true only at the first bill marked main,
    // which gives both the card and the caption, even when its wristband is empty.
    if (scope.isGroup()) {
        r.memberKnown = false;
        for (const QSqlRecord& bill : r.bills) {
            if (text(bill, "isMainVouCode") != QLatin1String("y"))
                continue;
            r.memberKnown = true;
            r.MemberCardCode = text(bill, "CardCode").trimmed();
            r.captionText = QStringLiteral("手牌号：") + text(bill, "ShouPaiCode") +
                            QStringLiteral(" 子单手牌号：") + text(bill, "SubShouPaiCode");
            break;
        }
        // A group with no main bill is named by the bill it was opened through.
        for (const QSqlRecord& bill : r.bills) {
            if (r.captionText.isEmpty() && text(bill, "vouCode").trimmed() == scope.CheckVouCode)
                r.captionText = billName(bill);
        }
    } else if (!r.bills.empty()) {
        const QSqlRecord& bill = r.bills.front();
        r.MemberCardCode = text(bill, "CardCode").trimmed();
        r.captionText = billName(bill);
    }
    // Last fallback when no bill read matched, e.g. every bill cancelled: the number asked for.
    if (r.captionText.isEmpty() && !scope.CheckVouCode.isEmpty())
        r.captionText = QStringLiteral("开单号：") + scope.CheckVouCode;
    return r;
}

// Lines come in creation order, ties broken by kvouCode. Lines already checked out are returned
// too; their isCheckOut only keeps them out of the commissions.
std::vector<CheckoutLine> LoadCheckoutLines(const CheckoutScope& scope,
                                            std::vector<LineCommission>* commissions) {
    std::vector<CheckoutLine> lines;
    db::Sql q(QStringLiteral(
                  "SELECT a.kvouCode, a.number, a.Itemprice, a.price, a.Discount, a.MoneyTotal, "
                  "a.CbPrice, a.isGive, a.isCheckOut, a.SalePnl, b.isGive AS isCanGive, "
                  "b.isDiscount, b.isEditPrice, b.isSpecialPrice, b.isHWF, b.isJiFen, "
                  "b.isPriceRule, b.isSaleTc, b.SaleTcRate, b.SaleTcMoney FROM SY_OrderDetail a "
                  "LEFT JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode WHERE a.isCancel = 'n'") +
              scopeCondition(scope, QStringLiteral("a.vouCode")) +
              QStringLiteral(" ORDER BY a.CreateDateTime, a.kvouCode"));
    q.bind(scopeBinds(scope)).exec();
    while (q.next()) {
        CheckoutLine l;
        auto number = [&](const char* f) { return q.value(QLatin1String(f)).toDouble(); };
        auto is = [&](const char* f) { return flag(q.value(QLatin1String(f))); };
        l.number = number("number");
        l.Itemprice = number("Itemprice");
        l.price = number("price");
        const QVariant d = q.value(QStringLiteral("Discount"));
        // A null Discount counts as 1, that is no discount.
        l.Discount = d.isNull() ? 1 : d.toDouble();
        l.MoneyTotal = number("MoneyTotal");
        l.CbPrice = number("CbPrice");
        l.isGive = is("isGive");
        l.isCanGive = is("isCanGive");
        l.isDiscount = is("isDiscount");
        l.isEditPrice = is("isEditPrice");
        l.isSpecialPrice = is("isSpecialPrice");
        l.isHWF = is("isHWF");
        l.isJiFen = is("isJiFen");
        l.isPriceRule = is("isPriceRule");
        lines.push_back(l);
        // A CommissionLine is built for every open commission line, but only one with a
        // salesperson (non-empty SalePnl) is added, so hasSalePnl is always true for what reaches
        // lineCommission.
        if (commissions && !is("isCheckOut") && is("isSaleTc")) {
            CommissionLine c;
            c.isGive = l.isGive;
            c.hasSalePnl = !q.value(QStringLiteral("SalePnl")).toString().trimmed().isEmpty();
            c.isSaleTc = true;
            c.SaleTcRate = number("SaleTcRate");
            c.SaleTcMoney = number("SaleTcMoney");
            c.MoneyTotal = l.MoneyTotal;
            c.number = l.number;
            if (c.hasSalePnl)
                commissions->push_back(
                    {q.value(QStringLiteral("kvouCode")).toString(), lineCommission(c)});
        }
    }
    return lines;
}

// Same join as the deposit rows of LoadCheckoutBills; COALESCE makes a checkout without deposits
// answer 0 rather than null.
double LoadCheckoutDeposits(const CheckoutScope& scope) {
    return db::scalar(QStringLiteral("SELECT COALESCE(SUM(d.CheckoutMoney), 0) FROM "
                                     "SY_OrderDepositaDetail d JOIN SY_OrderDeposita a ON "
                                     "a.vouCode = d.vouCode WHERE 1 = 1") +
                          scopeCondition(scope, QStringLiteral("a.opvouCode")),
                      scopeBinds(scope))
        .toDouble();
}

std::vector<CheckoutPaymentType> LoadCheckoutPaymentTypes() {
    std::vector<CheckoutPaymentType> types;
    db::Sql q(QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType "
                             "WHERE isStop = 'n' ORDER BY OrderID NULLS FIRST"));
    q.exec();
    while (q.next())
        types.push_back({q.value(0).toString(), q.value(1).toString()});
    return types;
}

namespace {

// The trimmed text is matched against both the card number and the chip number. The ORDER BY puts
// a card-number match first, so when one card's number equals another's chip, the card number
// wins. An empty trimmed text skips the query and is refused as an invalid card, with clearPanel
// set.
MemberLookup lookupMember(const CheckoutScope& scope, const QString& cardText,
                          const QString& typed) {
    MemberLookup r;
    const QString number = cardText.trimmed();
    const QString shown = typed.trimmed();
    std::optional<QSqlRecord> row;
    if (!number.isEmpty())
        row = db::firstRow(
            QStringLiteral(
                "SELECT a.ChipCode, a.CardCode, a.MemberName, a.MemberType, a.CardStatus, "
                "a.CardTypeCode, b.CardTypeName, COALESCE(b.DiscountRate, 1) AS DiscountRate, "
                "a.SalePnl, a.CardYuE, a.CZMoneyTotal, a.XFMoneyTotal, a.CardJiFen, a.JiFenTotal, "
                "a.isOverdraft, a.Overdraft FROM HY_Member a LEFT JOIN HY_CardType b ON "
                "b.CardTypeCode = a.CardTypeCode WHERE a.CardCode = :n OR a.ChipCode = :n "
                "ORDER BY CASE WHEN a.CardCode = :n THEN 0 ELSE 1 END"),
            {{"n", number}});
    if (!row) {
        r.refusal = framework::Refusal::info(QStringLiteral("无效的会员卡号[%1]!").arg(shown));
        r.clearPanel = true;
        return r;
    }
    const QString status = row->value(QStringLiteral("CardStatus")).toString().trimmed();
    // A disabled or lost card is refused with clearPanel left false, so the panel keeps its card.
    if (QString refusal = members::cardStatusRefusal(status, shown); !refusal.isEmpty()) {
        r.refusal = framework::Refusal::info(refusal);
        return r;
    }
    CheckoutMember member;
    member.values = *row;
    const auto photo =
        db::firstRow(QStringLiteral("SELECT Photo1 FROM HY_Photo WHERE CardCode = :c"),
                     {{"c", member.cardCode()}});
    // No photo row leaves `photo` unset; a row with a null picture gives an empty array, which the
    // dialog uses to clear the picture.
    if (photo)
        r.photo = photo->value(QStringLiteral("Photo1")).toByteArray();
    // Runs in its own transaction before the member is handed back; its answer is not used, and an
    // unknown card type writes nothing.
    ApplyCardDiscounts(scope, member.text(QStringLiteral("CardTypeCode")));
    r.member = member;
    return r;
}

} // namespace

MemberLookup LoadCheckoutMember(const CheckoutScope& scope, const QString& cardText,
                                const QString& typed) {
    // Only db::DbError is turned into the outcome's error; refusals already sit in the returned
    // lookup's refusal.
    try {
        return lookupMember(scope, cardText, typed);
    } catch (const db::DbError& e) {
        MemberLookup r;
        r.error = framework::errorText(e);
        return r;
    }
}

// The three passes run in this order and each later one overwrites the earlier on the lines it
// hits. Example: card rate 0.9, rate 0.8 for item type T, member price 50 for item X of type T, 2
// pieces: X gets 0.9, then 0.8, then price 50 with Discount 1 and MoneyTotal 100.
bool ApplyCardDiscounts(const CheckoutScope& scope, const QString& cardTypeCode) {
    return db::runOperation([&] {
        const auto type =
            db::firstRow(QStringLiteral("SELECT COALESCE(DiscountRate, 1) AS DiscountRate, "
                                        "isItemTypeDiscount, isItemPrice FROM HY_CardType WHERE "
                                        "CardTypeCode = :t"),
                         {{"t", cardTypeCode}});
        // An unknown card type answers false before any update, so nothing is written.
        if (!type)
            return false;
        const QVariantMap binds = scopeBinds(scope);
        auto setRate = [&](double rate, const QString& memo, const QString& extra,
                           const QVariantMap& more) {
            QVariantMap all = binds;
            all.insert(more);
            all.insert(QStringLiteral("rate"), rate);
            all.insert(QStringLiteral("memo"), memo);
            // MoneyTotal is worked out in SQL from the stored price and number times the new rate,
            // passed through db::centsOf, with nulls counted as 0.
            db::execute(QStringLiteral("UPDATE SY_OrderDetail SET Discount = :rate, "
                                       "DiscountMemo = :memo, MoneyTotal = ") +
                            db::centsOf(QStringLiteral(
                                "COALESCE(price, 0) * COALESCE(number, 0) * :rate")) +
                            discountableLines(scope, extra),
                        all);
        };
        // No `extra`: the card's rate goes onto every discountable open line of the scope.
        setRate(type->value(QStringLiteral("DiscountRate")).toDouble(), QStringLiteral("卡折扣"),
                QString(), {});
        if (flag(type->value(QStringLiteral("isItemTypeDiscount")))) {
            db::Sql q(QStringLiteral("SELECT ItemTypeCode, COALESCE(DiscountRate, 1) AS "
                                     "DiscountRate FROM HY_CardTypeItemTypeDiscount WHERE "
                                     "CardTypeCode = :t ORDER BY ItemTypeCode"));
            q.bind(QStringLiteral("t"), cardTypeCode).exec();
            // The rates are read completely before any update is issued on SY_OrderDetail.
            std::vector<std::pair<QString, double>> rates;
            while (q.next())
                rates.emplace_back(q.value(QStringLiteral("ItemTypeCode")).toString(),
                                   q.value(QStringLiteral("DiscountRate")).toDouble());
            for (const auto& [itemType, rate] : rates)
                setRate(rate, QStringLiteral("卡项目类型折扣"),
                        QStringLiteral(" AND ItemTypeCode = :itemType"),
                        {{QStringLiteral("itemType"), itemType}});
        }
        if (flag(type->value(QStringLiteral("isItemPrice")))) {
            db::Sql q(QStringLiteral("SELECT ItemCode, COALESCE(Price, 0) AS Price FROM "
                                     "HY_CardTypeItemSalePrice WHERE CardTypeCode = :t ORDER BY "
                                     "ItemCode"));
            q.bind(QStringLiteral("t"), cardTypeCode).exec();
            std::vector<std::pair<QString, double>> prices;
            while (q.next())
                prices.emplace_back(q.value(QStringLiteral("ItemCode")).toString(),
                                    q.value(QStringLiteral("Price")).toDouble());
            for (const auto& [item, price] : prices) {
                QVariantMap all = binds;
                all.insert(QStringLiteral("price"), price);
                all.insert(QStringLiteral("item"), item);
                all.insert(QStringLiteral("memo"), QStringLiteral("会员价"));
                // A member price replaces the line's price and resets Discount to 1, so an
                // item-type or card rate written earlier no longer applies to that item.
                db::execute(QStringLiteral("UPDATE SY_OrderDetail SET Discount = 1, price = "
                                           ":price, DiscountMemo = :memo, MoneyTotal = ") +
                                db::centsOf(QStringLiteral(":price * COALESCE(number, 0)")) +
                                discountableLines(scope, QStringLiteral(" AND ItemCode = :item")),
                            all);
            }
        }
        return true;
    });
}

namespace {

// The line as it stood before the edit: its number feeds the new total, its old price or Discount
// goes into the log memo.
struct EditedLine {
    QString vouCode;
    QString ItemCode;
    double price = 0;
    double number = 0;
    double Discount = 1;
    bool isPriceRule = false;
};

// Finds only an open line (not cancelled, not checked out); nullopt otherwise, which both editors
// refuse with billClosedText.
std::optional<EditedLine> readLine(const QString& kvouCode) {
    const auto row = db::firstRow(
        QStringLiteral("SELECT a.vouCode, a.ItemCode, a.price, a.number, a.Discount, "
                       "b.isPriceRule FROM SY_OrderDetail a LEFT JOIN Sp_ItemDetail b ON "
                       "b.ItemCode = a.ItemCode WHERE a.kvouCode = :k AND a.isCancel = 'n' AND "
                       "a.isCheckOut = 'n'"),
        {{"k", kvouCode}});
    if (!row)
        return std::nullopt;
    EditedLine l;
    l.vouCode = row->value(QStringLiteral("vouCode")).toString();
    l.ItemCode = row->value(QStringLiteral("ItemCode")).toString();
    l.price = row->value(QStringLiteral("price")).toDouble();
    l.number = row->value(QStringLiteral("number")).toDouble();
    const QVariant d = row->value(QStringLiteral("Discount"));
    l.Discount = d.isNull() ? 1 : d.toDouble();
    l.isPriceRule = flag(row->value(QStringLiteral("isPriceRule")));
    return l;
}

} // namespace

namespace {

// A line total that could not be stored (not finite, beyond the money range).
QString lineTotalRefusal(double total) {
    // Empty when the total can be stored; otherwise the message of the money rule for an amount.
    return framework::numberRefusal(total, framework::moneyRule(QStringLiteral("金额")));
}

} // namespace

// The price itself is tested before any database work; the right, the line and the total are
// tested inside the run, so a refusal thrown there leaves nothing written.
framework::Outcome EditLinePrice(const QString& kvouCode, double price, const QDateTime& now,
                                 const framework::WriteRight& right) {
    if (const framework::Check refused = handPriceRefusal(price))
        return framework::refusedWith(*refused);
    return framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(right);
        const auto line = readLine(kvouCode);
        if (!line)
            throw framework::Refused(billClosedText());
        if (line->isPriceRule)
            throw framework::Refused(
                QStringLiteral("计时项目[%1],不允许修改单价!").arg(line->ItemCode));
        // The total uses the stored number, e.g. price 12.5 × 3 pieces = 37.5, the same figure
        // written as MoneyTotal after roundCents.
        if (QString r = lineTotalRefusal(price * line->number); !r.isEmpty())
            throw framework::Refused(r);
        const int n = db::execute(
            QStringLiteral("UPDATE SY_OrderDetail SET price = :p, Discount = 1, DiscountMemo = "
                           ":memo, editPriceUser = :u, editPriceDateTime = :t, editPriceMemo = "
                           ":em, MoneyTotal = :m WHERE kvouCode = :k AND isCancel = 'n' AND "
                           "isCheckOut = 'n'"),
            {{"p", price},
             {"memo", QStringLiteral("手改单价")},
             {"u", LoginUserId()},
             {"t", db::toDbDateTime(now)},
             {"em", editPriceMemo(line->price, price)},
             {"m", framework::roundCents(price * line->number)},
             {"k", kvouCode}});
        // The update repeats the open-line conditions, so a line checked out or cancelled between
        // readLine and here hits no row and is refused.
        if (n != 1)
            throw framework::Refused(billClosedText());
        WriteOperationLog(QStringLiteral("修改单价"), QStringLiteral("6"),
                          handPriceLogMemo(line->vouCode, line->ItemCode, line->price, price));
        return framework::Outcome{};
    });
}

// Unlike the price edit, a time-charged line is not refused here; the price stays and only the
// rate changes, e.g. 20 × 2 × 0.85 = 34.
framework::Outcome EditLineDiscount(const QString& kvouCode, double rate,
                                    const framework::WriteRight& right) {
    if (const framework::Check refused = handDiscountRefusal(rate))
        return framework::refusedWith(*refused);
    return framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(right);
        const auto line = readLine(kvouCode);
        if (!line)
            throw framework::Refused(billClosedText());
        if (QString r = lineTotalRefusal(line->price * line->number * rate); !r.isEmpty())
            throw framework::Refused(r);
        const int n = db::execute(
            QStringLiteral("UPDATE SY_OrderDetail SET Discount = :d, DiscountMemo = :memo, "
                           "MoneyTotal = :m WHERE kvouCode = :k AND isCancel = 'n' AND "
                           "isCheckOut = 'n'"),
            {{"d", rate},
             {"memo", QStringLiteral("手改折扣")},
             {"m", framework::roundCents(line->price * line->number * rate)},
             {"k", kvouCode}});
        if (n != 1)
            throw framework::Refused(billClosedText());
        // The memo records the line's Discount before the edit and the new rate.
        WriteOperationLog(QStringLiteral("修改折扣率"), QStringLiteral("6"),
                          handDiscountLogMemo(line->vouCode, line->ItemCode, line->Discount, rate));
        return framework::Outcome{};
    });
}

} // namespace vadu::orderdesk
