/*
 * Keeps the three document-number rules in one table and answers their names, drop-down positions
 * and stored values from it. The list query, the edit dialog and the save check therefore all read
 * the same list. checkBillRuleSave tests code, name, serial digits and then duplicates, in that
 * order. It stops at the first refusal and ties that refusal to the field it names.
 */
#include "admin/billrules/BillRules.h"

#include "db/Sql.h"
#include "framework/CommonTexts.h"

namespace vadu::admin {

namespace {

struct Rule {
    const char* value;
    const char* name;
};
// The entry order is the drop-down order: position 0 holds '1', position 1 holds '13' and position
// 2 holds '12'.
const Rule kRules[] = {
    {"1", "[单据编号]+[流水号]"},
    {"13", "[单据编号]+[单据月份]+[流水号]"},
    {"12", "[单据编号]+[单据日期]+[流水号]"},
};

} // namespace

QStringList billRuleNames() {
    QStringList names;
    for (const Rule& r : kRules)
        names << QString::fromUtf8(r.name);
    return names;
}

QString billRuleName(const QString& rule) {
    for (const Rule& r : kRules) {
        if (rule == QLatin1String(r.value))
            return QString::fromUtf8(r.name);
    }
    return {};
}

// Example: '13' gives 1, while an empty or unknown value such as '2' falls through to 2, the date
// rule.
int billRulePosition(const QString& rule) {
    for (int i = 0; i < 3; ++i) {
        if (rule == QLatin1String(kRules[i].value))
            return i;
    }
    return 2;
}

// An out-of-range position is clamped, so -1 (a combo box with nothing selected) gives '1' and 5
// gives '12'.
QString billRuleAt(int position) {
    return QString::fromLatin1(kRules[std::clamp(position, 0, 2)].value);
}

framework::NumberRule billDigitsRule() {
    framework::NumberRule rule =
        framework::requiredRule(framework::wholeNumberRule(QStringLiteral("流水位数"), 1, 6));
    rule.rangeText = QStringLiteral("流水位数不能超过6位且不能小于1位!");
    return rule;
}

framework::Check checkBillRuleSave(const BillRuleInput& in) {
    using framework::Refusal;
    if (in.code.isEmpty())
        return Refusal::info(QStringLiteral("请输入单据编号!"), QStringLiteral("bill_no"));
    if (in.name.isEmpty())
        return Refusal::info(QStringLiteral("请输入单据名称!"), QStringLiteral("bill_nm"));
    const framework::TypedNumber digits = framework::parseTypedNumber(in.digits, billDigitsRule());
    // An empty digits text is refused as information, and any other unreadable text as a warning.
    if (digits.isRefused())
        return in.digits.trimmed().isEmpty()
                   ? Refusal::info(digits.refusal, QStringLiteral("bill_l"))
                   : Refusal::warning(digits.refusal, QStringLiteral("bill_l"));
    // Excluding previousCode lets a row keep its own code, so only a code held by another row
    // counts as a duplicate.
    if (db::exists(
            QStringLiteral("SELECT bill_no FROM Sys_bill WHERE bill_no = :c AND bill_no <> :old"),
            {{"c", in.code}, {"old", in.previousCode}}))
        return Refusal::error(framework::duplicateText(in.code), QStringLiteral("bill_no"));
    return std::nullopt;
}

} // namespace vadu::admin
