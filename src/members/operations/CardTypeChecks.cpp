/*
 * Validates card types, their rule rows (item-type discounts and member prices) and card-type
 * deletion, and saves the points rule. Each check returns the first refusal it meets, or nullopt
 * when the row may be stored. The checks go in a fixed order: presence, then range, then a
 * database lookup. Numbers from the page reach them as QVariant and are read by numberOf, and
 * every duplicate-code query is built by taken.
 */
#include "members/operations/CardTypeChecks.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/PubDM.h"
#include "framework/numbers/TypedNumber.h"

namespace vadu::members {

using framework::Check;
using framework::Refusal;

namespace {

// Invalid, null or empty text counts as blank; the text is not trimmed here, so a value of only
// spaces counts as present.
bool cardTypeBlank(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

// The number a field holds; nullopt when it holds none. Typed text is read by the one parse of
// typed numbers (rates and prices: six decimals, money range), so "nan" or "1e3" is none.
std::optional<double> numberOf(const QVariant& v) {
    // Blank comes first, so an unset rate is reported as missing rather than as out of range.
    if (cardTypeBlank(v))
        return std::nullopt;
    const framework::NumberRule rule{.field = {},
                                     .decimals = 6,
                                     .minimum = -framework::kMoneyLimit,
                                     .maximum = framework::kMoneyLimit};
    // Typed text goes through the shared parse; any other type (a double from a spin box or the
    // database) is converted and then held to the same rule by numberRefusal.
    if (v.metaType().id() == QMetaType::QString) {
        const framework::TypedNumber typed = framework::parseTypedNumber(v.toString(), rule);
        return typed.isNumber() ? std::optional<double>(typed.value) : std::nullopt;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that does not convert, or that breaks the rule (for example more than six decimals
    // or beyond the money limit), counts as no number at all.
    return ok && framework::numberRefusal(d, rule).isEmpty() ? std::optional<double>(d)
                                                             : std::nullopt;
}

// Shared by both discount-rate checks, which accept 0 and 1 themselves.
const QString kRange = QStringLiteral("请输入0-1之间的数值!");

// Whether another row of the scope has `code`; an edit may keep its own code.
bool taken(const QString& table, const QString& column, const QString& code,
           const QString& cardType, bool inserting, const QString& previous) {
    // The table and column names come from the callers' literals; only the code and the scope
    // values are bound.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :k").arg(column, table);
    QVariantMap binds{{QStringLiteral("k"), code}};
    // A null cardType checks the whole table (card types themselves), while a non-null one limits
    // the search to the rows of that card type.
    if (!cardType.isNull()) {
        sql += QStringLiteral(" AND CardTypeCode = :t");
        binds.insert(QStringLiteral("t"), cardType);
    }
    // On edit the row's own code is excluded: editing "01" and keeping "01" asks for code = '01'
    // AND code <> '01', finds nothing, and so is not a duplicate.
    if (!inserting) {
        sql += QStringLiteral(" AND %1 <> :old").arg(column);
        binds.insert(QStringLiteral("old"), previous);
    }
    return db::exists(sql, binds);
}

} // namespace

Check checkCardType(const CardTypeInput& input) {
    // Refusals here name the page field to focus; only the duplicate is raised as an error rather
    // than an info.
    if (cardTypeBlank(input.code))
        return Refusal::info(QStringLiteral("请输入卡类型编码!"), QStringLiteral("CardTypeCode"));
    if (cardTypeBlank(input.name))
        return Refusal::info(QStringLiteral("请输入卡类型名称!"), QStringLiteral("CardTypeName"));
    const auto rate = numberOf(input.discountRate);
    if (!rate)
        return Refusal::info(QStringLiteral("请输入卡类型折扣率!"), QStringLiteral("DiscountRate"));
    if (*rate < 0 || *rate > 1)
        return Refusal::info(kRange, QStringLiteral("DiscountRate"));
    // The code is trimmed for the duplicate lookup, so " 01" collides with a stored "01".
    const QString code = input.code.toString().trimmed();
    if (taken(QStringLiteral("HY_CardType"), QStringLiteral("CardTypeCode"), code, QString(),
              input.inserting, input.previousCode))
        return Refusal::error(framework::duplicateText(code), QStringLiteral("CardTypeCode"));
    return std::nullopt;
}

Check checkCardTypeDelete(const QString& code) {
    // The tables are probed in this order and the first one holding the code decides the refusal,
    // so a type used both by a member and by a gift tier is reported as used by the gift tiers.
    static const std::pair<const char*, const char*> uses[] = {
        {"HY_CardTypeTopUpGive", "卡类型充值赠送资料"},
        {"HY_CardTypeTopUpTc", "卡类型充值销售提成"},
        {"HY_CardTypeItemSalePrice", "卡类型项目特价"},
        {"HY_CardTypeItemTypeDiscount", "卡类型项目类型折扣"},
        {"HY_Member", "会员资料"},
    };
    // Table names come only from this fixed list and are formatted into the SQL; the code itself
    // is bound.
    for (const auto& [table, screen] : uses)
        if (db::exists(QStringLiteral("SELECT CardTypeCode FROM %1 WHERE CardTypeCode = :c")
                           .arg(QString::fromLatin1(table)),
                       {{QStringLiteral("c"), code}}))
            return Refusal::error(framework::inUseText(code, QString::fromUtf8(screen)));
    return std::nullopt;
}

Check checkRuleCardType(const QString& cardTypeCode) {
    if (cardTypeCode.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请选择卡类型!"));
    return std::nullopt;
}

Check checkItemTypeDiscount(const RuleRowInput& input) {
    if (cardTypeBlank(input.code))
        return Refusal::info(QStringLiteral("请输入项目类型编码!"), QStringLiteral("ItemTypeCode"));
    const QString code = input.code.toString().trimmed();
    // The item type must exist before its rate is looked at, so an unknown code is refused even
    // when its rate is also empty.
    if (!db::exists(QStringLiteral("SELECT ItemTypeCode FROM Sp_ItemType WHERE ItemTypeCode = :c"),
                    {{QStringLiteral("c"), code}}))
        return Refusal::error(QStringLiteral("项目类型编码[%1]不存在,请查证!").arg(code),
                              QStringLiteral("ItemTypeCode"));
    const auto rate = numberOf(input.number);
    if (!rate)
        return Refusal::info(QStringLiteral("请输入项目类型折扣率!"),
                             QStringLiteral("DiscountRate"));
    if (*rate < 0 || *rate > 1)
        return Refusal::info(kRange, QStringLiteral("DiscountRate"));
    // The duplicate check is scoped to the chosen card type, so the same item type may carry a
    // discount under several card types.
    if (taken(QStringLiteral("HY_CardTypeItemTypeDiscount"), QStringLiteral("ItemTypeCode"), code,
              input.cardTypeCode, input.inserting, input.previousCode))
        return Refusal::error(framework::duplicateText(code), QStringLiteral("ItemTypeCode"));
    return std::nullopt;
}

Check checkItemSalePrice(const RuleRowInput& input) {
    if (cardTypeBlank(input.code))
        return Refusal::info(QStringLiteral("请输入项目编码!"), QStringLiteral("ItemCode"));
    const QString code = input.code.toString().trimmed();
    // The item must exist in the item catalogue before its price is read.
    if (!db::exists(QStringLiteral("SELECT ItemCode FROM Sp_ItemDetail WHERE ItemCode = :c"),
                    {{QStringLiteral("c"), code}}))
        return Refusal::error(QStringLiteral("项目编码[%1]不存在,请查证!").arg(code),
                              QStringLiteral("ItemCode"));
    const auto price = numberOf(input.number);
    if (!price)
        return Refusal::info(QStringLiteral("请输入会员价!"), QStringLiteral("Price"));
    // Only negative prices are refused here; numberOf has already held the price to the money
    // limit.
    if (*price < 0)
        return Refusal::info(QStringLiteral("请输入不小于0的数值!"), QStringLiteral("Price"));
    if (taken(QStringLiteral("HY_CardTypeItemSalePrice"), QStringLiteral("ItemCode"), code,
              input.cardTypeCode, input.inserting, input.previousCode))
        return Refusal::error(framework::duplicateText(code), QStringLiteral("ItemCode"));
    return std::nullopt;
}

Check savePointsRule(int ruleIndex, const QString& rateText) {
    // Points per unit of money: a rate of four decimals, not negative.
    const framework::TypedNumber typed = framework::parseTypedNumber(
        rateText, framework::rateRule(QStringLiteral("比率"), framework::kQuantityLimit));
    // A value that parsed but broke the rate rule gets that rule's own message; any other
    // non-number, including blank text, gets the generic warning.
    if (typed.state == framework::TypedNumber::State::OutOfRule)
        return Refusal::warning(typed.refusal);
    if (!typed.isNumber())
        return Refusal::warning(QStringLiteral("保存失败,请输入有效的值!"));
    const double rate = typed.value;
    try {
        // The UPDATE has no WHERE clause, so every row of sys_Parameter gets the rule and the
        // rate.
        const int rows =
            db::execute(QStringLiteral("UPDATE sys_Parameter SET JiFenRule = :r, "
                                       "JiFenRate = :v"),
                        {{QStringLiteral("r"), QString::number(ruleIndex == 1 ? 1 : 0)},
                         {QStringLiteral("v"), rate}});
        // No row updated means sys_Parameter is empty, which is reported as a failed save.
        if (rows < 1)
            return Refusal::info(saveFailedText());
        // The data module's cached parameter row is reloaded only when a module exists; the save
        // stands either way.
        if (TPubDM* dm = PubDM())
            dm->reloadParameter();
    } catch (const db::DbError&) {
        // A database failure is turned into the same save-failed info instead of propagating.
        return Refusal::info(saveFailedText());
    }
    return std::nullopt;
}

} // namespace vadu::members
