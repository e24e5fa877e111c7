#include "stock/items/ItemRules.h"

#include "db/Sql.h"
#include "framework/pinyin/PinYinCode.h"
#include "stock/GoodsChecks.h"

namespace vadu::stock {

using framework::Refusal;

namespace {

bool blank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

framework::Check checkItem(const ItemInput& in) {
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Refusal::info(QStringLiteral("请输入项目编码!"), QStringLiteral("ItemCode"));
    if (in.name.isEmpty())
        return Refusal::info(QStringLiteral("请输入项目名称!"), QStringLiteral("ItemName"));
    const QString unit = in.unitText.trimmed();
    if (unit.isEmpty())
        return Refusal::info(QStringLiteral("请选择单位!"), QStringLiteral("UnitCode"));
    if (!valueUsed(QStringLiteral("Sp_Unit"), QStringLiteral("UnitCode"), unit))
        return Refusal::error(QStringLiteral("单位编码[") + unit +
                                  QStringLiteral("]不存在,请查证!"),
                              QStringLiteral("UnitCode"));
    if (in.saleCommission && blank(in.commissionRate) && blank(in.commissionMoney))
        return Refusal::info(QStringLiteral("请输入提成比率或提成金额!"),
                             QStringLiteral("SaleTcRate"));
    if (in.stockGoods && in.needsVenue)
        return Refusal::info(QStringLiteral("库存项目不需要场地!"), QStringLiteral("isChangDi"));
    if (in.timeCharged) {
        const QString rule = in.ruleText.trimmed();
        if (rule.isEmpty())
            return Refusal::info(QStringLiteral("请选择计费规则!"),
                                 QStringLiteral("PriceRuleCode"));
        if (!valueUsed(QStringLiteral("Sp_PriceRule"), QStringLiteral("PriceRuleCode"), rule))
            return Refusal::error(QStringLiteral("计费规则编码[") + rule +
                                      QStringLiteral("]不存在,请查证!"),
                                  QStringLiteral("PriceRuleCode"));
    }
    std::optional<QVariant> previous;
    if (!in.inserting)
        previous = in.previousCode.trimmed();
    return checkUniqueKey({QStringLiteral("Sp_ItemDetail"), QStringLiteral("ItemCode"), {}}, code,
                          code, previous, QStringLiteral("ItemCode"));
}

QString itemMnemonic(const QString& name) {
    return GetPinYinCode(name, PinYinMarkUnknown, 255).left(30);
}

void deleteItemDependents(const QString& itemCode) {
    const QVariantMap code{{QStringLiteral("c"), itemCode}};
    db::execute(QStringLiteral("DELETE FROM Sp_SpecialPrice WHERE ItemCode = :c"), code);
    db::execute(
        QStringLiteral("DELETE FROM Sp_ItemBinding WHERE ItemCode = :c OR BindItemCode = :b"),
        {{QStringLiteral("c"), itemCode}, {QStringLiteral("b"), itemCode}});
}

} // namespace vadu::stock
