#pragma once

#include "framework/pages/Refusal.h"
#include "stock/GoodsChecks.h"

#include <QString>
#include <QVariant>

namespace vadu::stock {

struct PriceRuleInput {
    bool inserting = true;
    QString code; // trimmed before it is checked and stored
    QString previousCode;
    QString name;
    QString mode;          // PriceRuleMode
    QString calMinuteMode; // CalMinuteMode
    double lowerMoney = 0; // an empty amount counts as 0
    double highMoney = 0;
};

// Code, a saved code unchanged (other rows refer to it), name, charging mode, minimum and maximum
// not below 0 and the maximum not below the minimum when both are set, remainder mode, then a code
// no other rule holds.
framework::Check checkPriceRule(const PriceRuleInput& input);
// A rule that an item names (whatever its 按计费规则) cannot be deleted.
framework::Check checkPriceRuleDelete(const QString& code);
// Deletes a rule's slots, bands and remainder rows (inside the caller's transaction), so a
// new rule with the old code starts empty.
void deletePriceRuleDetails(const QString& code);

// A time window: a rule's slot or an item's special price.
struct TimeWindowInput {
    bool inserting = true;
    QString owner; // the rule's or the item's code
    QString startTime;
    QString endTime;
    QString previousStart;
};
// Start given and "HH:mm", end given and "HH:mm", then a start the owner has no other row at.
framework::Check checkTimeWindow(const TimeWindowInput& input, const KeySpec& keySpec);
const KeySpec& priceSlotKey();    // Sp_PriceRuleOfShiDuan by PriceRuleCode
const KeySpec& specialPriceKey(); // Sp_SpecialPrice by ItemCode

struct PriceBandInput {
    bool inserting = true;
    QString rule;
    QVariant startHour; // null when empty
    QVariant endHour;
    QVariant previousStartHour;
};
framework::Check checkPriceBand(const PriceBandInput& input);

struct RemainderInput {
    bool inserting = true;
    QString rule;
    QVariant remainingMin; // null when empty
    QVariant calMin;
    QVariant previousRemainingMin;
};
// Remaining minutes given and 1 to 59, charged minutes given, then unique within the rule.
framework::Check checkRemainder(const RemainderInput& input);

} // namespace vadu::stock
