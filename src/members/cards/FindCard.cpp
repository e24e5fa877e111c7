/*
 * Looks up member cards for the card dialogs. findCard trims the number, then lookUp runs one
 * select on the card number and, unless the query is by card number only, a second select on the
 * chip number; both are limited to the query's kind. The row becomes a LoadedCard keyed by the
 * kFields names. The standard status rule or the maintenance operation's rule may then refuse it.
 * shownValue turns the loaded values into display text.
 */
#include "members/cards/FindCard.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/numbers/KindFormat.h"
#include "members/rules/CardStatusRules.h"

#include <QSqlRecord>

namespace vadu::members {

namespace {

// These are the names read from the row. They must match the select's column list, because values
// are fetched by these names.
const char* const kFields[] = {
    "ChipCode",     "CardCode",     "MemberName",    "MemberType", "CardStatus",   "CardTypeCode",
    "CardTypeName", "isTopUpTc",    "SalePnl",       "CardYuE",    "CZMoneyTotal", "CardJiFen",
    "JiFenTotal",   "CardShipFree", "ShipFreeTotal", "CardTime",   "CZTimeTotal",  "CardEndDate"};

std::optional<LoadedCard> lookUp(const QString& column, const QString& number,
                                 const QString& kind) {
    // The column is spliced into the text and receives only the two constants passed by findCard.
    // The number and the kind are bound.
    QString sql =
        QStringLiteral(
            "SELECT a.ChipCode, a.CardCode, a.MemberName, a.MemberType, a.CardStatus, "
            "a.CardTypeCode, b.CardTypeName, b.isTopUpTc, a.SalePnl, a.CardYuE, a.CZMoneyTotal, "
            "a.CardJiFen, a.JiFenTotal, a.CardShipFree, a.ShipFreeTotal, a.CardTime, "
            "a.CZTimeTotal, "
            "a.CardEndDate FROM HY_Member a LEFT JOIN HY_CardType b ON b.CardTypeCode = "
            "a.CardTypeCode WHERE a.%1 = :n")
            .arg(column);
    QVariantMap binds{{QStringLiteral("n"), number}};
    // An empty kind adds no condition, so anyCardQuery and the maintenance queries match every
    // member type.
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND a.MemberType = :kind");
        binds.insert(QStringLiteral("kind"), kind);
    }
    const auto row = db::firstRow(sql, binds);
    if (!row)
        return std::nullopt;
    LoadedCard card;
    for (const char* f : kFields) {
        const QString name = QLatin1String(f);
        QVariant v = row->value(name);
        // The end date goes through db::readDate, which endDate's toDate and shownValue's date
        // branch depend on.
        if (name == QLatin1String("CardEndDate"))
            v = db::readDate(v);
        card.values.insert(name, v);
    }
    return card;
}

CardQuery queryOf(const char* kind, const char* notFound) {
    CardQuery q;
    q.kind = QLatin1String(kind);
    q.notFound = QString::fromUtf8(notFound);
    return q;
}

} // namespace

QDate LoadedCard::endDate() const {
    return values.value(QStringLiteral("CardEndDate")).toDate();
}

CardQuery storedValueCardQuery() {
    return queryOf("1", "无效的储值会员卡号,请重新输入!");
}
CardQuery countCardQuery() {
    return queryOf("2", "无效的计次会员卡号,请重新输入!");
}
CardQuery periodCardQuery() {
    return queryOf("3", "无效的时段会员卡号,请重新输入!");
}
CardQuery anyCardQuery() {
    return queryOf("", "无效的会员卡号,请重新输入!");
}
CardQuery maintenanceCardQuery(const QString& operationCode) {
    CardQuery q = anyCardQuery();
    q.maintenance = operationCode;
    return q;
}

CardLookupResult findCard(const QString& number, const CardQuery& query) {
    const QString x = number.trimmed();
    CardLookupResult result;
    std::optional<LoadedCard> card;
    // An empty or blank number runs no query and ends in the not-found refusal.
    if (!x.isEmpty()) {
        card = lookUp(QStringLiteral("CardCode"), x, query.kind);
        // The card number wins. The chip number is tried only when no card of the kind has the
        // number as its card number.
        if (!card && !query.cardNumberOnly)
            card = lookUp(QStringLiteral("ChipCode"), x, query.kind);
    }
    if (!card) {
        result.refusal = framework::Refusal::info(query.notFound);
        result.notFound = true;
        return result;
    }
    // A preset lookup skips the status check entirely, so a card its status would refuse still
    // loads.
    if (!query.cardNumberOnly) {
        const QString status = card->text(QStringLiteral("CardStatus")).trimmed();
        // The refusal text gets x, the trimmed number as given, so a card found by its chip number
        // is named by that chip number.
        const QString refused = query.maintenance.isEmpty()
                                    ? cardStatusRefusal(status, x)
                                    : maintenanceStatusRefusal(query.maintenance, status, x);
        if (!refused.isEmpty()) {
            result.refusal = framework::Refusal::info(refused);
            // notFound stays false here: the card exists, but its status refuses it.
            return result;
        }
    }
    result.card = std::move(card);
    return result;
}

QString shownValue(const LoadedCard& card, const QString& field) {
    const QVariant v = card.values.value(field);
    // Amounts, counts and points as their columns show them: a new card's balance and points,
    // never written, are 0.00 and 0.
    if (db::ColumnKinds::instance().kindOf(field))
        return framework::columnText(field, v, true);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

} // namespace vadu::members
