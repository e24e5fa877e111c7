/*
 * Seeds an opened test database with card types, a user and members of several kinds, and builds
 * today's date joined to a clock time, for the member screens' tests to start from.
 * seedMemberCards writes through seedCardTypes, db::execute and seedMembers in that order, so the
 * card types and the creating user that the members refer to are already written when the members
 * go in.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "support/MemberSeed.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QWidget>

namespace vadu::test {

// Two card types and members of every kind (plus one of an unknown kind '9'), a user and
// the payment types: the members' screens and operations build on them.
inline void seedMemberCards() {
    // Type "09" is the only one with isStop "y", and member S0001 is on it, so a test can see a
    // member whose card type is stopped.
    seedCardTypes({{.CardTypeCode = "01", .CardTypeName = "金卡", .OrderID = 1, .isStop = "n"},
                   {.CardTypeCode = "02", .CardTypeName = "银卡", .OrderID = 2, .isStop = "n"},
                   {.CardTypeCode = "09", .CardTypeName = "旧卡", .OrderID = 9, .isStop = "y"}});
    // 'u1' is the CreateUser of every seeded member.
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM) VALUES ('u1', '前台一')");
    // The members differ by MemberType "1", "2", "3" and "9". C0001 is the only one with
    // isOverdraft "y" and holds 500 points. J0001 has 12 uses and a fee of 300 out of a 600 total.
    // S0001 has a fee only. C0002 and Z0001 have no end date, and S0001 and Z0001 have an empty ID
    // number and mobile.
    seedMembers({{.CardCode = "C0001",
                  .ChipCode = "X1",
                  .MemberType = "1",
                  .CardTypeCode = "01",
                  .MemberName = "张伟",
                  .CardStatus = "1",
                  .CardYuE = 100,
                  .CardTime = 0,
                  .CardJiFen = 500,
                  .CardShipFree = 0,
                  .ShipFreeTotal = 0,
                  .isOverdraft = "y",
                  .CardEndDate = QDate(2027, 1, 31),
                  .Sex = "1",
                  .IDNumber = "110101199001150012",
                  .Mobile = "13800000001",
                  .MaritalStatus = "2",
                  .CreateUser = "u1"},
                 {.CardCode = "C0002",
                  .ChipCode = "X2",
                  .MemberType = "1",
                  .CardTypeCode = "02",
                  .MemberName = "张小明",
                  .CardStatus = "1",
                  .CardYuE = 50,
                  .CardTime = 0,
                  .CardJiFen = 80,
                  .CardShipFree = 0,
                  .ShipFreeTotal = 0,
                  .isOverdraft = "n",
                  .Sex = "1",
                  .IDNumber = "110101199001150020",
                  .Mobile = "13900000002",
                  .CreateUser = "u1"},
                 {.CardCode = "J0001",
                  .ChipCode = "X3",
                  .MemberType = "2",
                  .CardTypeCode = "01",
                  .MemberName = "李娜",
                  .CardStatus = "1",
                  .CardYuE = 0,
                  .CardTime = 12,
                  .CardJiFen = 0,
                  .CardShipFree = 300,
                  .ShipFreeTotal = 600,
                  .isOverdraft = "n",
                  .CardEndDate = QDate(2027, 6, 30),
                  .Sex = "2",
                  .IDNumber = "220101199203040021",
                  .Mobile = "13800000003",
                  .CreateUser = "u1"},
                 {.CardCode = "S0001",
                  .ChipCode = "X4",
                  .MemberType = "3",
                  .CardTypeCode = "09",
                  .MemberName = "陈静",
                  .CardStatus = "1",
                  .CardYuE = 0,
                  .CardTime = 0,
                  .CardJiFen = 0,
                  .CardShipFree = 500,
                  .ShipFreeTotal = 500,
                  .isOverdraft = "n",
                  .CardEndDate = QDate(2027, 3, 31),
                  .Sex = "2",
                  .IDNumber = "",
                  .Mobile = "",
                  .CreateUser = "u1"},
                 {.CardCode = "Z0001",
                  .ChipCode = "X5",
                  .MemberType = "9",
                  .CardTypeCode = "01",
                  .MemberName = "赵六",
                  .CardStatus = "1",
                  .CardYuE = 0,
                  .CardTime = 0,
                  .CardJiFen = 0,
                  .CardShipFree = 0,
                  .ShipFreeTotal = 0,
                  .isOverdraft = "n",
                  .Sex = "1",
                  .IDNumber = "",
                  .Mobile = "",
                  .CreateUser = "u1"}});
}

// Formats today's date as "yyyy-MM-dd " with a trailing blank and appends `time` unchecked. For
// example, todayAt("09:30") gives today's date, a blank and 09:30.
inline QString todayAt(const char* time) {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

} // namespace vadu::test
