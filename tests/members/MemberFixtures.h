#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QWidget>

namespace vadu::test {

// Two card types and members of every kind (plus one of an unknown kind '9'), a user and
// the payment types: the members' screens and operations build on them.
inline void seedMemberCards() {
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, OrderID, isStop) VALUES "
                "('01', '金卡', 1, 'n'), ('02', '银卡', 2, 'n'), ('09', '旧卡', 9, 'y')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM) VALUES ('u1', '前台一')");
    db::execute(
        "INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
        "MemberName, Sex, IDNumber, Mobile, CardYuE, CardJiFen, CardTime, CardShipFree, "
        "ShipFreeTotal, CardEndDate, MaritalStatus, isOverdraft, CreateUser) VALUES "
        "('C0001', 'X1', '1', '01', '1', '张伟', '1', '110101199001150012', '13800000001', "
        "100, 500, 0, 0, 0, '2027-01-31', '2', 'y', 'u1'), "
        "('C0002', 'X2', '1', '02', '1', '张小明', '1', '110101199001150020', '13900000002', "
        "50, 80, 0, 0, 0, NULL, NULL, 'n', 'u1'), "
        "('J0001', 'X3', '2', '01', '1', '李娜', '2', '220101199203040021', '13800000003', "
        "0, 0, 12, 300, 600, '2027-06-30', NULL, 'n', 'u1'), "
        "('S0001', 'X4', '3', '09', '1', '陈静', '2', '', '', 0, 0, 0, 500, 500, "
        "'2027-03-31', NULL, 'n', 'u1'), "
        "('Z0001', 'X5', '9', '01', '1', '赵六', '1', '', '', 0, 0, 0, 0, 0, NULL, NULL, 'n', "
        "'u1')");
}

inline QString todayAt(const char* time) {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

} // namespace vadu::test
