#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <QVariant>

namespace vadu::members {

// The values of a card type, item-type discount or member price as typed. A number that is
// not set is an invalid QVariant or a null one.
struct CardTypeInput {
    bool inserting = true;
    QString previousCode; // the code as read, on edit
    QVariant code;
    QVariant name;
    QVariant discountRate;
};

// Checks before a card type is stored, in order: code, name, rate present, rate 0 to 1,
// code not held by another type.
framework::Check checkCardType(const CardTypeInput& input);

// In-use checks before a card type is deleted: gift tiers, commission tiers, member prices,
// item-type discounts, members, in this order.
framework::Check checkCardTypeDelete(const QString& code);

struct RuleRowInput {
    bool inserting = true;
    QString cardTypeCode; // the type chosen in the list
    QString previousCode; // the item type or item as read, on edit
    QVariant code;        // item type or item
    QVariant number;      // discount rate or member price
};

// A rule row (recharge commission, item-type discount, member price) belongs to the card type
// chosen in the list: with none chosen (no type is marked for the tab) it is refused.
framework::Check checkRuleCardType(const QString& cardTypeCode);
// Checks before an item-type discount is stored.
framework::Check checkItemTypeDiscount(const RuleRowInput& input);
// Checks before a member price is stored.
framework::Check checkItemSalePrice(const RuleRowInput& input);

// Saves the points rule (0 by spending range, 1 by rate) and the typed rate (read by the one
// parse of typed numbers) into sys_Parameter and reloads the data module's row.
// Refuses a rate that is not a number with "保存失败,请输入有效的值!" (a warning), one out of
// range or with more than four decimals with the typed-number message; a failed
// write gives "保存失败!"; success gives the info "保存成功!" as its refusal-free result.
framework::Check savePointsRule(int ruleIndex, const QString& rateText);

} // namespace vadu::members
