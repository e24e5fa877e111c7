#pragma once

#include "framework/refusal/Refusal.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vadu::members {

// How a card dialog looks a card up.
struct CardQuery {
    QString kind;                // "1", "2", "3": only cards of that kind; empty: every kind
    QString notFound;            // the dialog's not-found message
    bool cardNumberOnly = false; // a preset card: by card number alone, status not tested
    QString maintenance;         // "DJ", "JH", "GS", "XQ": that operation's status rule replaces
                                 // the standard one
};

// The standard lookups of the dialogs.
CardQuery storedValueCardQuery(); // "无效的储值会员卡号,请重新输入!", kind "1"
CardQuery countCardQuery();       // "无效的计次会员卡号,请重新输入!", kind "2"
CardQuery periodCardQuery();      // "无效的时段会员卡号,请重新输入!", kind "3"
CardQuery anyCardQuery();         // "无效的会员卡号,请重新输入!", every kind
CardQuery maintenanceCardQuery(const QString& operationCode);

// A card as loaded for display: its member row joined with the card type (ChipCode,
// CardCode, MemberName, MemberType, CardStatus, CardTypeCode, CardTypeName, isTopUpTc,
// SalePnl, CardYuE, CZMoneyTotal, CardJiFen, JiFenTotal, CardShipFree, ShipFreeTotal,
// CardTime, CZTimeTotal, CardEndDate). The password is never loaded.
struct LoadedCard {
    QVariantMap values; // by the names above
    QString text(const QString& field) const { return values.value(field).toString(); }
    double number(const QString& field) const { return values.value(field).toDouble(); }
    QString cardCode() const { return text(QStringLiteral("CardCode")); }
    QDate endDate() const;
};

struct CardLookupResult {
    std::optional<LoadedCard> card;
    framework::Check refusal; // not found or refused by status (an information box); none when
                              // loaded
    bool notFound = false;    // refused because no card of the query's kind has the number
    bool loaded() const { return card.has_value(); }
};

// Looks a number up (trimmed): the card whose card number it is, otherwise the card whose
// chip number it is, among the cards of the query's kind. A card refused by its status
// (frozen, lost; for maintenance the operation's rule) is not loaded; its refusal names the
// number as given. A database failure throws db::DbError.
CardLookupResult findCard(const QString& number, const CardQuery& query);

// Display text of a loaded value: numbers as their column's kind shows them (an empty
// balance or points as 0.00 and 0), dates "yyyy-MM-dd".
QString shownValue(const LoadedCard& card, const QString& field);

} // namespace vadu::members
