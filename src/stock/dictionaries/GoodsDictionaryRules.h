#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <QVariant>

namespace vadu::stock {

// One of the six goods dictionaries: its table, key and name columns, the texts asking for
// an empty key or name, and whether items use its codes (deleting one in use is refused).
struct GoodsDictionary {
    QString table;
    QString keyField;
    QString nameField;
    QString emptyKeyText;
    QString emptyNameText;
    bool dateKey = false; // holidays: the key is a date
    bool usedByItems = false;
};

const GoodsDictionary& itemTypeDictionary();
const GoodsDictionary& unitDictionary();
const GoodsDictionary& giftReasonDictionary();
const GoodsDictionary& cancelReasonDictionary();
const GoodsDictionary& supplierTypeDictionary();
const GoodsDictionary& holidayDictionary();

struct DictionaryRowInput {
    bool inserting = true;
    QVariant key;         // trimmed text, or a date for holidays
    QVariant previousKey; // the key as read, on edit
    QString name;         // as typed
};

// Key, name, then the key not held by another row (reasons: of either type).
framework::Check checkDictionaryRow(const GoodsDictionary& dictionary,
                                    const DictionaryRowInput& input);
// An item type or unit that an item names cannot be deleted.
framework::Check checkDictionaryDelete(const GoodsDictionary& dictionary, const QVariant& key);

// The key as stored: a trimmed code, or the date of a holiday (null when there is none).
QVariant dictionaryKey(const GoodsDictionary& dictionary, const QVariant& value);

} // namespace vadu::stock
