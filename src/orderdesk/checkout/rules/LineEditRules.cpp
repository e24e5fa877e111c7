#include "orderdesk/checkout/rules/LineEditRules.h"

#include "members/rules/RechargeRules.h"

#include <cmath>

namespace vadu::orderdesk {

bool canEditLinePrice(bool itemIsEditPrice, bool lineIsGive) {
    return itemIsEditPrice && !lineIsGive;
}

bool canEditLineDiscount(bool itemIsDiscount, double price, double itemPrice, bool lineIsGive) {
    return itemIsDiscount && !lineIsGive &&
           std::llround(price * 100) == std::llround(itemPrice * 100);
}

std::optional<double> keypadNumber(const QString& answer) {
    const QString t = answer.trimmed();
    if (t.isEmpty() || t == QLatin1String("n"))
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString handPriceRefusal(double price) {
    return price < 0 ? QStringLiteral("项目单价不能小于0!") : QString();
}

QString handDiscountRefusal(double rate) {
    return rate < 0 || rate > 1 ? QStringLiteral("折扣率不能小于0或大于1!") : QString();
}

QString editPriceMemo(double oldPrice, double newPrice) {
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
