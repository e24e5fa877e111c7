/*
 * Describes the six goods dictionaries as function-local constants and checks their rows.
 * dictionaryKey turns a typed key into its stored form. checkDictionaryRow uses that form for the
 * empty-key and uniqueness checks. checkDictionaryDelete refuses to delete a code that items still
 * name. The dictionary page passes the same descriptor reference to these on every post and
 * delete.
 */
#include "stock/dictionaries/GoodsDictionaryRules.h"

#include "db/Dialect.h"
#include "stock/GoodsChecks.h"

namespace vadu::stock {

// The two trailing flags are dateKey and usedByItems. Item types, like units, are therefore
// checked against items on delete.
const GoodsDictionary& itemTypeDictionary() {
    static const GoodsDictionary d{"Sp_ItemType",
                                   "ItemTypeCode",
                                   "ItemTypeName",
                                   "请输入项目类型编码!",
                                   "请输入项目类型名称!",
                                   false,
                                   true};
    return d;
}

const GoodsDictionary& unitDictionary() {
    static const GoodsDictionary d{"Sp_Unit",         "UnitCode", "UnitName", "请输入单位编码!",
                                   "请输入单位名称!", false,      true};
    return d;
}

// Both reason dictionaries share Sp_Reason and ReasonCode, so a code is unique over gift and
// cancel reasons together. Only their prompts differ.
const GoodsDictionary& giftReasonDictionary() {
    static const GoodsDictionary d{"Sp_Reason", "ReasonCode", "ReasonName", "请输入赠送原因编码!",
                                   "请输入赠送原因名称!"};
    return d;
}

const GoodsDictionary& cancelReasonDictionary() {
    static const GoodsDictionary d{"Sp_Reason", "ReasonCode", "ReasonName", "请输入退单原因编码!",
                                   "请输入退单原因名称!"};
    return d;
}

const GoodsDictionary& supplierTypeDictionary() {
    static const GoodsDictionary d{"Sp_supType", "supTypeCode", "supTypeName",
                                   "请输入供应商类别编码!", "请输入供应商类别名称!"};
    return d;
}

const GoodsDictionary& holidayDictionary() {
    static const GoodsDictionary d{"Sp_Holidays", "HolidaysDate",      "HolidaysName",
                                   "请输入日期!", "请输入节假日名称!", true};
    return d;
}

// For a holiday, an unreadable date gives a null key, so the empty-key refusal fires. Any other
// key is trimmed, so " A1 " is stored and compared as "A1".
QVariant dictionaryKey(const GoodsDictionary& dictionary, const QVariant& value) {
    if (dictionary.dateKey) {
        const QDate date = db::readDate(value);
        return date.isValid() ? db::toDbDate(date) : QVariant();
    }
    return value.toString().trimmed();
}

framework::Check checkDictionaryRow(const GoodsDictionary& d, const DictionaryRowInput& in) {
    const QVariant key = dictionaryKey(d, in.key);
    if (key.isNull() || key.toString().isEmpty())
        return framework::Refusal::info(d.emptyKeyText, d.keyField);
    if (in.name.isEmpty())
        return framework::Refusal::info(d.emptyNameText, d.nameField);
    const QString shown =
        d.dateKey ? db::readDate(key).toString(QStringLiteral("yyyy-MM-dd")) : key.toString();
    // Left empty on insert. On edit it carries the row's own previous key, so keeping that key
    // unchanged is not refused as a duplicate.
    std::optional<QVariant> previous;
    if (!in.inserting)
        previous = dictionaryKey(d, in.previousKey);
    return checkUniqueKey({d.table, d.keyField, {}}, key, shown, previous, d.keyField);
}

// Only item types and units are looked up, in the Sp_ItemDetail column named like the dictionary's
// key.
framework::Check checkDictionaryDelete(const GoodsDictionary& d, const QVariant& key) {
    if (!d.usedByItems)
        return std::nullopt;
    const QString code = key.toString();
    if (valueUsed(QStringLiteral("Sp_ItemDetail"), d.keyField, code))
        return framework::Refusal::error(framework::inUseText(code, QStringLiteral("项目资料")));
    return std::nullopt;
}

} // namespace vadu::stock
