#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/pages/PageRights.h"
#include "support/PageFixtures.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QWidget>

namespace vadu::test {

// Pages of a test see every right.
class AllRights {
public:
    AllRights() {
        previous_ = framework::setRightsProvider([](const QString&) { return QString(12, '1'); });
    }
    ~AllRights() { framework::setRightsProvider(previous_); }

private:
    framework::RightsProvider previous_;
};

// A small goods catalogue: types 01 饮料 and 02 服务 (and a stopped 09), units 01 瓶 and 02 次
// (and a stopped 09 箱), item A001 (type 01, unit 01), a gift reason 01, a supplier type 01,
// a charging rule 01, a holiday on 2026-10-01.
inline void seedGoods() {
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, isStop, OrderID) VALUES "
                "('01', '饮料', 'n', 1), ('02', '服务', 'n', 2), ('09', '旧货', 'y', 9)");
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName, isStop, OrderID) VALUES "
                "('01', '瓶', 'n', 1), ('02', '次', 'n', 2), ('09', '箱', 'y', 9)");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, price, "
                "isStop, OrderID) VALUES ('01', 'A001', '矿泉水', '01', 3, 'n', 1)");
    db::execute("INSERT INTO Sp_Reason (ReasonCode, ReasonName, ReasonType, isStop, OrderID) "
                "VALUES ('01', '会员生日', '1', 'n', 10)");
    db::execute("INSERT INTO Sp_supType (supTypeCode, supTypeName, isStop, OrderID) "
                "VALUES ('01', '饮料批发', 'n', 10)");
    db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                "DelayMinute, CalMinuteMode, LowerMoney, HighMoney, isStop, OrderID) "
                "VALUES ('01', '台球计时', '1', 10, '1', 0, 0, 'n', 10)");
    db::execute(
        "INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) VALUES (:d, '国庆', 'n')",
        {{"d", db::toDbDate(QDate(2026, 10, 1))}});
}

} // namespace vadu::test
