#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <QVariant>

namespace vadu::stock {

struct ItemInput {
    bool inserting = true;
    QString code; // trimmed before it is checked and stored
    QString previousCode;
    QString name;
    QString unitText;            // the unit edit's text
    bool saleCommission = false; // 参与销售提成
    QVariant commissionRate;     // null when the edit is empty
    QVariant commissionMoney;
    bool stockGoods = false;  // 计入库存
    bool needsVenue = false;  // 需要场地
    bool timeCharged = false; // 按计费规则
    QString ruleText;
};

// The item master's checks in order: code, a saved code unchanged, name, unit given and existing (a
// stopped unit passes), a commission rate or amount when commissioned (0 counts), not both stock
// goods and a venue item, a rule given and existing when time-charged; then a code no other item
// holds.
framework::Check checkItem(const ItemInput& input);

// The mnemonic code of an item name: pinyin initials, letters and digits upper-cased,
// "?" for a character without a reading, at most 30 characters kept.
QString itemMnemonic(const QString& name);

// Deletes an item's special prices and its binding rows, as carrier and as bound item
// (inside the caller's transaction), so a new item with the old code inherits nothing.
void deleteItemDependents(const QString& itemCode);

} // namespace vadu::stock
