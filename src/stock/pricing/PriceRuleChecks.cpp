/*
 * Validates the price-rule pages before a save or delete: the rule head, its time slots, hour
 * bands and remainder-minute rows, and items' special-price windows. Each check returns the first
 * refusal it meets, naming the field to focus, so the order of the tests is the order the operator
 * hears about problems. Each save check ends with checkUniqueKey. When editing, that call is given
 * the stored key as the previous value; when inserting, it is given none. deletePriceRuleDetails
 * clears a rule's three detail tables.
 */
#include "stock/pricing/PriceRuleChecks.h"

#include "db/Sql.h"
#include "framework/routines/TimeText.h"

namespace vadu::stock {

using framework::Refusal;

namespace {

// Both a null value and text that is only spaces count as not entered; a value of 0 counts as
// given.
bool priceRuleBlank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// An inserted row has no stored key, so checkUniqueKey gets no previous value; an edited row
// passes its stored key.
std::optional<QVariant> previousOf(bool inserting, const QVariant& value) {
    if (inserting)
        return std::nullopt;
    return value;
}

} // namespace

framework::Check checkPriceRule(const PriceRuleInput& in) {
    // The code is trimmed before every comparison, so " A1 " and "A1" are the same code.
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Refusal::info(QStringLiteral("请输入计费规则编码!"),
                             QStringLiteral("PriceRuleCode"));
    // Slots, bands, remainders, items and open bill lines refer to a saved rule by its code.
    if (!in.inserting && code != in.previousCode.trimmed())
        return Refusal::warning(QStringLiteral("计费规则编码[") + in.previousCode.trimmed() +
                                    QStringLiteral("]已保存,不允许修改编码!"),
                                QStringLiteral("PriceRuleCode"));
    if (in.name.isEmpty())
        return Refusal::info(QStringLiteral("请输入计费规则名称!"),
                             QStringLiteral("PriceRuleName"));
    if (in.mode.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请选择计费方式!"), QStringLiteral("PriceRuleMode"));
    // Zero means the limit is not set; only negative amounts are refused.
    if (in.lowerMoney < 0)
        return Refusal::info(QStringLiteral("如需启用最低消费请输入大于0的数值!"),
                             QStringLiteral("LowerMoney"));
    if (in.highMoney < 0)
        return Refusal::info(QStringLiteral("如需启用最高消费请输入大于0的数值!"),
                             QStringLiteral("HighMoney"));
    // The two limits are compared only when both are above 0. For example, lower 50 with high 30
    // is refused, while lower 50 with high 0 passes.
    if (in.lowerMoney > 0 && in.highMoney > 0 && in.highMoney < in.lowerMoney)
        return Refusal::info(QStringLiteral("最低消费不允许大于最高消费,请重新输入!"),
                             QStringLiteral("HighMoney"));
    if (in.calMinuteMode.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请选择剩余分钟处理方式!"),
                             QStringLiteral("CalMinuteMode"));
    // No owner column is given, so the code must be unique across the whole rule table.
    return checkUniqueKey({QStringLiteral("Sp_PriceRule"), QStringLiteral("PriceRuleCode"), {}},
                          code, code, previousOf(in.inserting, in.previousCode.trimmed()),
                          QStringLiteral("PriceRuleCode"));
}

framework::Check checkPriceRuleDelete(const QString& code) {
    // Only items are checked, because the slots, bands and remainder rows go with the rule through
    // deletePriceRuleDetails.
    if (valueUsed(QStringLiteral("Sp_ItemDetail"), QStringLiteral("PriceRuleCode"), code))
        return Refusal::error(framework::inUseText(code, QStringLiteral("项目资料")));
    return std::nullopt;
}

void deletePriceRuleDetails(const QString& code) {
    // The table names are fixed literals, so the %1 substitution never carries operator input.
    for (const char* table : {"Sp_PriceRuleOfShiDuan", "Sp_PriceRuleOfHour", "Sp_MinuteRule"})
        db::execute(QStringLiteral("DELETE FROM %1 WHERE PriceRuleCode = :c")
                        .arg(QString::fromLatin1(table)),
                    {{QStringLiteral("c"), code}});
}

// A function-local static is built once and shared by every caller.
const KeySpec& priceSlotKey() {
    static const KeySpec k{QStringLiteral("Sp_PriceRuleOfShiDuan"), QStringLiteral("StartTime"),
                           QStringLiteral("PriceRuleCode")};
    return k;
}

const KeySpec& specialPriceKey() {
    static const KeySpec k{QStringLiteral("Sp_SpecialPrice"), QStringLiteral("StartTime"),
                           QStringLiteral("ItemCode")};
    return k;
}

framework::Check checkTimeWindow(const TimeWindowInput& in, const KeySpec& keySpec) {
    // The start is checked for presence and format before the end, and each refusal focuses its
    // own field. The end is never compared with the start.
    if (in.startTime.isEmpty())
        return Refusal::info(QStringLiteral("请输入计费时段始!"), QStringLiteral("StartTime"));
    if (IsBadHHmmTime(in.startTime))
        return Refusal::warning(QStringLiteral("起始时间格式") + in.startTime +
                                    QStringLiteral("错误"),
                                QStringLiteral("StartTime"));
    if (in.endTime.isEmpty())
        return Refusal::info(QStringLiteral("请输入计费时段止!"), QStringLiteral("EndTime"));
    if (IsBadHHmmTime(in.endTime))
        return Refusal::warning(QStringLiteral("结束时间格式") + in.endTime +
                                    QStringLiteral("错误"),
                                QStringLiteral("EndTime"));
    // The start must be unique only among rows of the same owner.
    return checkUniqueKey(keySpec, in.startTime, in.startTime,
                          previousOf(in.inserting, in.previousStart), QStringLiteral("StartTime"),
                          in.owner);
}

framework::Check checkPriceBand(const PriceBandInput& in) {
    // The end hour must be given, but only the start hour takes part in the uniqueness check.
    if (priceRuleBlank(in.startHour))
        return Refusal::info(QStringLiteral("请输入计费小时始!"), QStringLiteral("StartHour"));
    if (priceRuleBlank(in.endHour))
        return Refusal::info(QStringLiteral("请输入计费小时止!"), QStringLiteral("EndHour"));
    // Hours are compared as integers, so "08" and "8" are the same key, and text that is not a
    // number reads as 0.
    const int start = in.startHour.toInt();
    return checkUniqueKey({QStringLiteral("Sp_PriceRuleOfHour"), QStringLiteral("StartHour"),
                           QStringLiteral("PriceRuleCode")},
                          start, QString::number(start),
                          previousOf(in.inserting, in.previousStartHour.toInt()),
                          QStringLiteral("StartHour"), in.rule);
}

framework::Check checkRemainder(const RemainderInput& in) {
    if (priceRuleBlank(in.remainingMin))
        return Refusal::info(QStringLiteral("请输入剩余分钟!"), QStringLiteral("RemainingMin"));
    const int minutes = in.remainingMin.toInt();
    // The value must lie in 1 to 59: 0 and 60 are both refused.
    if (minutes < 1 || minutes > 59)
        return Refusal::warning(QStringLiteral("剩余分钟只能输入1-59的值!"),
                                QStringLiteral("RemainingMin"));
    // Only the presence of the charged minutes is checked, not their value.
    if (priceRuleBlank(in.calMin))
        return Refusal::info(QStringLiteral("请输入计算分钟!"), QStringLiteral("CalMin"));
    // Remaining minutes must be unique within their rule.
    return checkUniqueKey({QStringLiteral("Sp_MinuteRule"), QStringLiteral("RemainingMin"),
                           QStringLiteral("PriceRuleCode")},
                          minutes, QString::number(minutes),
                          previousOf(in.inserting, in.previousRemainingMin.toInt()),
                          QStringLiteral("RemainingMin"), in.rule);
}

} // namespace vadu::stock
