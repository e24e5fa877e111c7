/*
 * Validates a points gift before it is stored and before it is deleted. Each check returns the
 * first refusal found, with the field to focus, or no refusal. The checks read Sp_Unit, HY_Points
 * and HY_PointRedemptionDetail.
 */
#include "members/points/GiftChecks.h"

#include "db/Sql.h"
#include "members/rules/PointsRounding.h"

namespace vadu::members {

using framework::Check;
using framework::Refusal;

namespace {

// A value is blank when it is invalid, null, or only whitespace as text, so a date held as "  " is
// blank too.
bool giftBlank(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

Check checkGift(const GiftInput& in) {
    if (giftBlank(in.itemCode))
        return Refusal::info(QStringLiteral("请输入礼品编码!"), QStringLiteral("ItemCode"));
    if (giftBlank(in.itemName))
        return Refusal::info(QStringLiteral("请输入礼品名称!"), QStringLiteral("ItemName"));
    if (giftBlank(in.unitCode))
        return Refusal::info(QStringLiteral("请输入单位编码!"), QStringLiteral("UnitCode"));
    const QString unit = in.unitCode.toString().trimmed();
    // The unit is looked up trimmed, so " KG " is checked as "KG".
    if (!db::exists(QStringLiteral("SELECT UnitCode FROM Sp_Unit WHERE UnitCode = :u"),
                    {{QStringLiteral("u"), unit}}))
        return Refusal::error(QStringLiteral("单位编码[%1]不存在,请查证!").arg(unit),
                              QStringLiteral("UnitCode"));
    // Points are rounded before the test. A value such as 0.4 rounds to 0 and is refused, while 3
    // passes.
    if (roundSnappedHalfEven(in.jiFen.toDouble()) <= 0)
        return Refusal::info(QStringLiteral("积分需大于0,请重新输入!"), QStringLiteral("JiFen"));
    // Together the two date checks allow both dates or neither. Giving only one is refused, and
    // the refusal names the missing side.
    if (giftBlank(in.startDate) && !giftBlank(in.endDate))
        return Refusal::info(QStringLiteral("请输入有效日期始!"), QStringLiteral("StartDate"));
    if (!giftBlank(in.startDate) && giftBlank(in.endDate))
        return Refusal::info(QStringLiteral("请输入有效日期止!"), QStringLiteral("EndDate"));
    // The duplicate test gets whether the gift is new and the code it was read with. An edit that
    // keeps its own code therefore needs that previous code to be passed.
    return framework::checkDuplicateKey(QStringLiteral("HY_Points"), QStringLiteral("ItemCode"),
                                        in.itemCode.toString().trimmed(), in.inserting,
                                        in.previousCode);
}

Check checkGiftDelete(const QString& itemCode) {
    // Any exchange line naming the code blocks the delete. With no such line the answer is
    // std::nullopt, meaning no refusal.
    if (db::exists(QStringLiteral("SELECT ItemCode FROM HY_PointRedemptionDetail "
                                  "WHERE ItemCode = :c"),
                   {{QStringLiteral("c"), itemCode}}))
        return Refusal::error(framework::inUseText(itemCode, QStringLiteral("积分兑换")));
    return std::nullopt;
}

} // namespace vadu::members
