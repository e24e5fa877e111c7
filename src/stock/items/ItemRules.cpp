/*
 * Holds the item master's rules apart from any widget. checkItem walks an ItemInput through its
 * checks and returns the first refusal, naming the field to focus, or nothing. itemMnemonic
 * derives the mnemonic from a name. deleteItemDependents removes the rows tied to an item code.
 * The database is read once per check, after the code, name and unit have been found present.
 */
#include "stock/items/ItemRules.h"

#include "db/Sql.h"
#include "framework/pinyin/PinYinCode.h"

namespace vadu::stock {

using framework::Refusal;

namespace {

// A null value, or one whose text is only spaces, is blank. 0 is not blank, so a commission of 0
// meets the check.
bool blank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

framework::Check checkItem(const ItemInput& in) {
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Refusal::info(QStringLiteral("请输入项目编码!"), QStringLiteral("ItemCode"));
    // Stock rows, special prices, bindings, documents and bill lines refer to a saved item by
    // its code.
    if (!in.inserting && code != in.previousCode.trimmed())
        return Refusal::warning(QStringLiteral("项目编码[") + in.previousCode.trimmed() +
                                    QStringLiteral("]已保存,不允许修改编码!"),
                                QStringLiteral("ItemCode"));
    if (in.name.isEmpty())
        return Refusal::info(QStringLiteral("请输入项目名称!"), QStringLiteral("ItemName"));
    const QString unit = in.unitText.trimmed();
    if (unit.isEmpty())
        return Refusal::info(QStringLiteral("请选择单位!"), QStringLiteral("UnitCode"));
    const QString rule = in.ruleText.trimmed();
    // The unit, the rule and another item with the code are looked up in one statement (one
    // round trip per post); the answers are then checked in their order.
    QString sql =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM Sp_Unit WHERE UnitCode = :u) AS units, "
                       "(SELECT COUNT(*) FROM Sp_PriceRule WHERE PriceRuleCode = :r) AS rules, "
                       "(SELECT COUNT(*) FROM Sp_ItemDetail WHERE ItemCode = :c%1) AS items");
    QVariantMap binds{
        {QStringLiteral("u"), unit}, {QStringLiteral("r"), rule}, {QStringLiteral("c"), code}};
    // On an update the row's own saved code is excluded from the count, so an edited item does not
    // count against itself.
    if (in.inserting) {
        sql = sql.arg(QString());
    } else {
        sql = sql.arg(QStringLiteral(" AND ItemCode <> :old"));
        binds.insert(QStringLiteral("old"), in.previousCode.trimmed());
    }
    // When no row comes back every count reads 0, and the unit is then the first thing refused.
    const std::optional<QSqlRecord> found = db::firstRow(sql, binds);
    auto count = [&found](const QString& column) {
        return found ? found->value(column).toInt() : 0;
    };
    if (count(QStringLiteral("units")) == 0)
        return Refusal::error(QStringLiteral("单位编码[") + unit +
                                  QStringLiteral("]不存在,请查证!"),
                              QStringLiteral("UnitCode"));
    if (in.saleCommission && blank(in.commissionRate) && blank(in.commissionMoney))
        return Refusal::info(QStringLiteral("请输入提成比率或提成金额!"),
                             QStringLiteral("SaleTcRate"));
    if (in.stockGoods && in.needsVenue)
        return Refusal::info(QStringLiteral("库存项目不需要场地!"), QStringLiteral("isChangDi"));
    if (in.timeCharged) {
        if (rule.isEmpty())
            return Refusal::info(QStringLiteral("请选择计费规则!"),
                                 QStringLiteral("PriceRuleCode"));
        if (count(QStringLiteral("rules")) == 0)
            return Refusal::error(QStringLiteral("计费规则编码[") + rule +
                                      QStringLiteral("]不存在,请查证!"),
                                  QStringLiteral("PriceRuleCode"));
    }
    // The duplicate code is checked last, so a missing unit or rule is reported before a taken
    // code.
    if (count(QStringLiteral("items")) > 0)
        return Refusal::error(framework::duplicateText(code), QStringLiteral("ItemCode"));
    return std::nullopt;
}

QString itemMnemonic(const QString& name) {
    // The pinyin result is cut to its first 30 characters.
    return GetPinYinCode(name, PinYinMarkUnknown, 255).left(30);
}

void deleteItemDependents(const QString& itemCode) {
    const QVariantMap code{{QStringLiteral("c"), itemCode}};
    // Bindings are removed both where the item carries them and where it is the bound item. The
    // same code is bound under two names for the two placeholders.
    db::execute(QStringLiteral("DELETE FROM Sp_SpecialPrice WHERE ItemCode = :c"), code);
    db::execute(
        QStringLiteral("DELETE FROM Sp_ItemBinding WHERE ItemCode = :c OR BindItemCode = :b"),
        {{QStringLiteral("c"), itemCode}, {QStringLiteral("b"), itemCode}});
}

} // namespace vadu::stock
