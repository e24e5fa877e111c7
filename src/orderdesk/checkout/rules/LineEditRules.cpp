/*
 * Rules for hand edits on a checkout line: which lines allow a price or discount edit, how a
 * keypad answer is read, how a typed price or rate is refused, and the memo texts for the line and
 * the operation log. None of the functions keeps state.
 */
#include "orderdesk/checkout/rules/LineEditRules.h"

#include "framework/CommonTexts.h"
#include "members/rules/RechargeRules.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"

namespace vadu::orderdesk {

bool canEditLinePrice(bool itemIsEditPrice, bool lineIsGive) {
    return itemIsEditPrice && !lineIsGive;
}

bool canEditLineDiscount(bool itemIsDiscount, double price, double itemPrice, bool lineIsGive) {
    // Compared as whole cents, so 12.30 and 12.3000001 match. A price changed by even one cent
    // blocks the discount.
    return itemIsDiscount && !lineIsGive && wholeCents(price) == wholeCents(itemPrice);
}

framework::TypedNumber keypadNumber(const QString& answer, const framework::NumberRule& rule) {
    // The answer "n", surrounded by spaces or not, returns the empty number before any parse.
    if (answer.trimmed() == QLatin1String("n"))
        return {};
    return framework::parseTypedNumber(answer, rule);
}

framework::Check handPriceRefusal(double price) {
    // The sign is tested first, so a negative price gets its own text rather than the range
    // refusal.
    if (price < 0)
        return framework::Refusal::info(QStringLiteral("项目单价不能小于0!"));
    if (QString r = framework::numberRefusal(price, framework::moneyRule(QStringLiteral("单价")));
        !r.isEmpty())
        return framework::Refusal::info(r);
    return std::nullopt;
}

framework::Check handDiscountRefusal(double rate) {
    // NaN fails both comparisons and is refused.
    if (rate >= 0 && rate <= 1)
        return std::nullopt;
    return framework::Refusal::info(discountRangeText());
}

QString editPriceMemo(double oldPrice, double newPrice) {
    // Both numbers use members::shortAmount, so 12.50 is written in its shortest form.
    return QStringLiteral("修改单价：[%1]->[%2]")
        .arg(members::shortAmount(oldPrice), members::shortAmount(newPrice));
}

QString handPriceLogMemo(const QString& vouCode, const QString& itemCode, double oldPrice,
                         double newPrice) {
    return QStringLiteral("单号[%1]项目编码[%2]修改单价[%3]->%4")
        .arg(vouCode, itemCode, members::shortAmount(oldPrice), members::shortAmount(newPrice));
}

QString handDiscountLogMemo(const QString& vouCode, const QString& itemCode, double oldRate,
                            double newRate) {
    return QStringLiteral("单号[%1]项目编码[%2]修改折扣率[%3]->%4")
        .arg(vouCode, itemCode, members::shortAmount(oldRate), members::shortAmount(newRate));
}

} // namespace vadu::orderdesk
