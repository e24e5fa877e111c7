/*
 * Writes one exchange of points for gifts. writeExchange locks the card's balances, numbers and
 * inserts the HY_PointRedemption document, and writes or merges one detail row per gift. While
 * doing so it totals points and cash back and issues stock for gifts that are stock items. Last,
 * it stores the document total, checks the card's points and posts the "JF" ledger movement.
 * exchangePoints asks the write right and runs writeExchange inside runRefusable, so a Refused
 * thrown at any step stops the writing.
 */
#include "members/points/PointsExchange.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/procedures/BillNo.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/refusal/Refusal.h"
#include "members/ledger/CardMovement.h"
#include "members/rules/PointsRounding.h"
#include "stock/movement/StockTake.h"

#include <map>
#include <vector>

namespace vadu::members {

namespace {

ExchangeResult writeExchange(const ExchangeInput& in) {
    // The card first (lock order), read inside the transaction: the ledger's before-values.
    std::optional<CardBalances> card = lockCardBalances(in.cardCode);
    if (!card)
        throw framework::Refused(invalidCardCodeText());
    const QString kind = card->MemberType;
    const QString cardType = card->CardTypeCode;

    const QDate today = Clock::today();
    ExchangeResult result;
    // The bill number uses prefix "DH" and today's date. The document is inserted with JiFenTotal
    // 0 and gets its real total after the lines.
    result.vouCode = db::Pro_Sys_GetBillNo(QStringLiteral("DH"), today);
    db::execute(QStringLiteral("INSERT INTO HY_PointRedemption (vouCode, vouDate, CardCode, "
                               "MemberType, CardTypeCode, JiFenTotal, CreateUser, "
                               "CreateDateTime) VALUES (:v, :d, :c, :k, :t, 0, :u, :at)"),
                {{QStringLiteral("v"), result.vouCode},
                 {QStringLiteral("d"), db::toDbDate(today)},
                 {QStringLiteral("c"), in.cardCode},
                 {QStringLiteral("k"), kind},
                 {QStringLiteral("t"), cardType},
                 {QStringLiteral("u"), in.user},
                 {QStringLiteral("at"), db::toDbDateTime(Clock::now())}});

    // Records which gifts already have a detail row in this document, since that row is found by
    // vouCode and ItemCode.
    std::map<QString, bool> written;
    for (const ExchangeLine& line : in.lines) {
        const QVariantMap key{{QStringLiteral("v"), result.vouCode},
                              {QStringLiteral("i"), line.itemCode}};
        // Example: lines A×2 at 10 points, then A×1 at 10, give one row with number 3 and
        // JiFenTotal 30. The second line's JiFen is not stored.
        if (written.count(line.itemCode)) {
            QVariantMap b = key;
            b.insert(QStringLiteral("n"), line.number);
            b.insert(QStringLiteral("p"), line.jiFenTotal());
            // A gift chosen twice adds up on its first line, rounded to its kinds.
            db::execute(QStringLiteral("UPDATE HY_PointRedemptionDetail SET number = ") +
                            db::kindAdded(db::ColumnKind::Quantity, "number", ":n") +
                            QStringLiteral(", JiFenTotal = ") +
                            db::kindAdded(db::ColumnKind::Points, "JiFenTotal", ":p") +
                            QStringLiteral(" WHERE vouCode = :v AND ItemCode = :i"),
                        b);
        } else {
            QVariantMap b = key;
            b.insert(QStringLiteral("j"), line.jiFen);
            b.insert(QStringLiteral("n"), line.number);
            b.insert(QStringLiteral("p"), line.jiFenTotal());
            db::execute(QStringLiteral("INSERT INTO HY_PointRedemptionDetail (vouCode, ItemCode, "
                                       "JiFen, number, JiFenTotal) VALUES (:v, :i, :j, :n, :p)"),
                        b);
            written[line.itemCode] = true;
        }
        // Every line counts, merged or not, so result.points equals the sum of the detail rows'
        // JiFenTotal.
        result.points += line.jiFenTotal();

        const auto gift = db::firstRow(
            QStringLiteral("SELECT isFanXian, Price FROM HY_Points WHERE ItemCode = :i"),
            {{QStringLiteral("i"), line.itemCode}});
        // Example: a gift with isFanXian 'y' and Price 12.6, taken twice, adds 13 × 2 = 26 to the
        // cash back.
        if (gift && gift->value(0).toString() == QLatin1String("y"))
            result.cashBack += roundSnappedHalfEven(gift->value(1).toDouble()) * line.number;

        const auto item = db::firstRow(
            QStringLiteral("SELECT isJRKC, Price FROM Sp_ItemDetail WHERE ItemCode = :i"),
            {{QStringLiteral("i"), line.itemCode}});
        // Only items marked isJRKC 'y' issue stock. The value issued is pieces × the item's Price
        // from Sp_ItemDetail, not the gift's price.
        if (item && item->value(0).toString() == QLatin1String("y")) {
            if (in.store.trimmed().isEmpty())
                throw framework::Refused(
                    QStringLiteral("[本机参数]界面中未设置[本机对应仓库],请查证"));
            // A workstation without a store space issues from the store itself ('').
            QString space = in.space.trimmed();
            // Only a null space is replaced, so the procedure is given an empty string rather than
            // a null value.
            if (space.isNull())
                space = QLatin1String("");
            const QString answer =
                stock::pro_JFTakeStock(today, in.store.trimmed(), space, line.itemCode, line.number,
                                       line.number * item->value(1).toDouble(), in.user);
            // Any answer other than "OK" becomes the refusal text and stops the exchange.
            if (answer != QLatin1String("OK"))
                throw framework::Refused(answer);
        }
    }
    db::execute(QStringLiteral("UPDATE HY_PointRedemption SET JiFenTotal = :p WHERE vouCode = :v"),
                {{QStringLiteral("p"), result.points}, {QStringLiteral("v"), result.vouCode}});
    // The points are taken only while the card, locked since the start, still holds them.
    if (card->CardJiFen < result.points)
        throw framework::Refused(pointsShortText(card->CardJiFen, result.points));

    CardMovement m;
    m.row.BillType = QStringLiteral("JF");
    // The second value of each change carries this exchange: the cash back added to the money, and
    // the spent points, negated, on the points.
    m.row.money = LedgerChange{0, result.cashBack};
    m.row.points = LedgerChange{0, -double(result.points)};
    m.row.BanCiCode = in.shiftCode;
    postCardMovement(*card, m);
    return result;
}

} // namespace

// have is printed by QString::number, so 40 shows as "40" and 35.5 as "35.5".
QString pointsShortText(double have, int need) {
    return QStringLiteral("卡积分[%1]不足[%2],请查证!").arg(QString::number(have)).arg(need);
}

ExchangeResult exchangePoints(const ExchangeInput& input) {
    return framework::runRefusable<ExchangeResult>([&] {
        // The right is asked inside the refusable run, before writeExchange, so a refused right
        // stops the exchange before anything is written.
        framework::askRightNow(input.right);
        return writeExchange(input);
    });
}

} // namespace vadu::members
