#pragma once

#include "ReportFixture.h"

#include "framework/services/CardLedgerMonths.h"
#include "support/MemberSeed.h"

#include <QDate>

namespace vadu::test {

// The small card club (amounts worked out by hand below):
//  types 01 金卡, 02 银卡, 03 空卡 (no cards).
//  M1 张三 储值 01, since 2014-01-10, balance now 1500: 06-20 recharge 500; 07-01 recharge
//     1200 (gift 200, fee 50) and spending 30; 07-02 transfer in 100; 07-03 spending 70; 07-05
//     spending 40.
//  M2 张四 储值 01, since 2014-03-01, balance 300, card ended 07-02: 07-02 spending 20.
//  M3 李五 计次 02, since 2014-07-02, lost, balance 500: 07-02 recharge 500 (gift 50).
//  M4 王六 储值 02, since 2014-08-01 (after the range), balance 100: 08-01 recharge 100.
//  M5 赵%七 时段 01, no registration time, balance 50; a cancelled visit on 07-02.
//  M6 钱八 储值 02, since 2014-02-01, balance 0; a visit on 07-02.
// Appends a card ledger row of `day` (kind '1', type '01') and adds it to its card's month
// figures, as the ledger writer does.
inline void addLedgerRow(const QString& code, const QDate& day, const QString& bill,
                         const QString& card, double add, double gift) {
    db::execute(
        QStringLiteral("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, "
                       "MemberType, CardTypeCode, AddMoney, ZsMoney) VALUES (:v, :d, :b, "
                       ":c, '1', '01', :a, :z)"),
        {{"v", code}, {"d", db::toDbDate(day)}, {"b", bill}, {"c", card}, {"a", add}, {"z", gift}});
    addToCardLedgerMonths(day, card, bill, add, gift);
}

inline void seedCardClub() {
    seedCardTypes({{.CardTypeCode = "01", .CardTypeName = "金卡", .OrderID = 1},
                   {.CardTypeCode = "02", .CardTypeName = "银卡", .OrderID = 2},
                   {.CardTypeCode = "03", .CardTypeName = "空卡", .OrderID = 3}});
    struct Member {
        const char *code, *name, *kind, *type, *status;
        double yuE;
        QDate endDate;
        const char* created;
    };
    const QDate later(2015, 12, 31);
    const Member members[] = {
        {"M1", "张三", "1", "01", "1", 1500, later, "2014-01-10 09:00:00"},
        {"M2", "张四", "1", "01", "1", 300, QDate(2014, 7, 2), "2014-03-01 09:00:00"},
        {"M3", "李五", "2", "02", "3", 500, later, "2014-07-02 10:00:00"},
        {"M4", "王六", "1", "02", "1", 100, later, "2014-08-01 10:00:00"},
        {"M5", "赵%七", "3", "01", "1", 50, later, nullptr},
        {"M6", "钱八", "1", "02", "1", 0, later, "2014-02-01 10:00:00"},
    };
    for (const Member& m : members)
        seedMember({.CardCode = m.code,
                    .MemberType = m.kind,
                    .CardTypeCode = m.type,
                    .MemberName = m.name,
                    .CardStatus = m.status,
                    .CardYuE = m.yuE,
                    .CardEndDate = m.endDate,
                    // no registration time: NULL (an invalid date-time is written as NULL)
                    .CreateDateTime = QDateTime::fromString(
                        QString::fromLatin1(m.created), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    struct Move {
        const char *code, *card, *bill;
        QDate day;
        double add, gift;
    };
    const Move moves[] = {
        {"L1", "M1", "CZ", QDate(2014, 6, 20), 500, 0},
        {"L2", "M1", "CZ", QDate(2014, 7, 1), 1200, 200},
        {"L3", "M1", "XF", QDate(2014, 7, 1), -30, 0},
        {"L5", "M1", "ZZ", QDate(2014, 7, 2), 100, 0},
        {"L4", "M1", "XF", QDate(2014, 7, 3), -70, 0},
        {"L6", "M1", "XF", QDate(2014, 7, 5), -40, 0},
        {"L7", "M2", "XF", QDate(2014, 7, 2), -20, 0},
        {"L8", "M3", "CZ", QDate(2014, 7, 2), 500, 50},
        {"L9", "M4", "CZ", QDate(2014, 8, 1), 100, 0},
    };
    for (const Move& m : moves)
        addLedgerRow(QString::fromUtf8(m.code), m.day, QString::fromUtf8(m.bill),
                     QString::fromUtf8(m.card), m.add, m.gift);
    db::execute(QStringLiteral("UPDATE HY_Cardio SET AddShipFree = 50 WHERE vouCode = 'L2'"));
    // The ledger rows carry the card's kind and type.
    db::execute(QStringLiteral(
        "UPDATE HY_Cardio SET MemberType = (SELECT m.MemberType FROM HY_Member m WHERE "
        "m.CardCode = HY_Cardio.CardCode), CardTypeCode = (SELECT m.CardTypeCode FROM HY_Member m "
        "WHERE m.CardCode = HY_Cardio.CardCode)"));
    db::execute(QStringLiteral("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, isCancel) "
                               "VALUES ('K1', :d, 'M5', 'y'), ('K2', :d2, 'M6', 'n')"),
                {{"d", at("2014-07-02 18:00:00")}, {"d2", at("2014-07-02 19:00:00")}});
}

} // namespace vadu::test
