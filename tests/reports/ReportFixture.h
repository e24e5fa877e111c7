/*
 * Seeds the report tests by writing rows straight into the tables with SQL: lookup items, shifts
 * and users, then checkouts, deposits, a locker rent, private training and card-ledger rows.
 * addCheckout writes a checkout header, its numbered detail lines and its payment rows, and only
 * then calls addCheckoutToDaySums, so the day totals are built from rows that already exist.
 * seedReportClub builds one fixed club whose amounts the tests work out by hand.
 * addTrainingPurchaseLedger adds ledger rows that name the SJ1 and SJ2 purchases of
 * seedReportClub, so it belongs after that call. Every time value goes through the db conversion
 * helpers.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "orderdesk/checkout/CheckoutDaySums.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace vadu::test {

// Rows of the report fixture, written straight into the tables the checkout, deposit,
// locker, private-training and recharge screens write.

inline QVariant at(const char* dateTime) {
    // The text must match "yyyy-MM-dd HH:mm:ss" exactly, for example "2014-09-01 10:00:00"; any
    // other form does not parse to a valid date-time.
    return db::toDbDateTime(QDateTime::fromString(QString::fromLatin1(dateTime),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// One SY_OrderDetail line. moneyTotal is the line's money after its item discount, for example 1
// B01 at price 100 sold for 80. The flags are "y"/"n" and default to "n".
struct Line {
    QString item;
    double number;
    double price;
    double moneyTotal;
    const char* isGive = "n";
    const char* isCancel = "n";
};

// Header amounts of a checkout. Callers brace-initialise them by position, so the field order is
// the argument order. JZ1 reads {113, 3, 20, 9, 99, 4, 0.5, 10, 84.5}: total 99 = 113 − 3 − 20 +
// 9, and real 84.5 = 99 − 4 − 0.5 − 10.
struct Heads {
    double itemMoney = 0, give = 0, itemDiscount = 0, hwf = 0, total = 0, totalDiscount = 0, lt = 0,
           yaJi = 0, real = 0;
};

inline void addCheckout(const QString& code, const char* checkedOut, const QVariant& shift,
                        const QVariant& user, const Heads& h, const std::vector<Line>& lines,
                        const std::vector<std::pair<QString, double>>& payments,
                        const char* isCheckOut = "y") {
    // DiscountTotal is not passed in but derived as give + itemDiscount + totalDiscount + lt,
    // which is 3 + 20 + 4 + 0.5 = 27.5 for JZ1. vouDate and CheckOutDateTime both take checkedOut.
    db::execute(
        QStringLiteral(
            "INSERT INTO SY_CheckOrder (vouCode, vouDate, ItemMoney, ItemMoneyisGive, "
            "ItemDiscountMoney, HWFTotal, TotalMoney, TotalMoneyTotalDiscountMoney, LtGiveMoney, "
            "DiscountTotal, YaJiMoney, RealMoney, BanCiCode, CheckOutUser, CheckOutDateTime, "
            "isCheckOut) VALUES (:c, :d, :im, :g, :idm, :hwf, :t, :td, :lt, :dt, :yj, :r, :s, "
            ":u, :d2, :ck)"),
        {{"c", code},
         {"d", at(checkedOut)},
         {"d2", at(checkedOut)},
         {"im", h.itemMoney},
         {"g", h.give},
         {"idm", h.itemDiscount},
         {"hwf", h.hwf},
         {"t", h.total},
         {"td", h.totalDiscount},
         {"lt", h.lt},
         {"dt", h.give + h.itemDiscount + h.totalDiscount + h.lt},
         {"yj", h.yaJi},
         {"r", h.real},
         {"s", shift},
         {"u", user},
         {"ck", QString::fromLatin1(isCheckOut)}});
    // The counter numbers the lines, giving kvouCode values JZ1-1, JZ1-2, and so on. Each line is
    // marked checked out and links back through ckvouCode, even when the header's isCheckOut is
    // "n".
    int n = 0;
    for (const Line& l : lines)
        db::execute(QStringLiteral("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, "
                                   "number, Itemprice, MoneyTotal, isGive, isCancel, isCheckOut, "
                                   "ckvouCode) VALUES (:k, :v, :i, :n, :p, :m, :g, :x, 'y', :c)"),
                    {{"k", QStringLiteral("%1-%2").arg(code).arg(++n)},
                     {"v", QStringLiteral("KD") + code},
                     {"i", l.item},
                     {"n", l.number},
                     {"p", l.price},
                     {"m", l.moneyTotal},
                     {"g", QString::fromLatin1(l.isGive)},
                     {"x", QString::fromLatin1(l.isCancel)},
                     {"c", code}});
    // One SY_CheckDetail row per payment pair. The payment sum should equal h.real so the report
    // totals agree, for example 50 + 34.5 = 84.5 for JZ1.
    for (const auto& [type, money] : payments)
        db::execute(QStringLiteral("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, "
                                   "CheckoutMoney) VALUES (:c, :t, :m)"),
                    {{"c", code}, {"t", type}, {"m", money}});
    // As the checkout does when it commits.
    orderdesk::addCheckoutToDaySums(code);
}

// A null settled leaves the deposit open: isCheckout becomes 'n' and CheckOutDateTime is a null
// string. created fills both vouDate and CreateDateTime.
inline void addDeposit(const QString& code, const char* created, const QString& shift,
                       const QString& user, double money, const char* settled) {
    db::execute(QStringLiteral("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, "
                               "CheckoutMoney, BanCiCode, CreateUser, CreateDateTime, isCheckout, "
                               "CheckOutDateTime) VALUES (:c, 'KD1', :d, :m, :s, :u, :d2, :k, :o)"),
                {{"c", code},
                 {"d", at(created)},
                 {"d2", at(created)},
                 {"m", money},
                 {"s", shift},
                 {"u", user},
                 {"k", settled ? QStringLiteral("y") : QStringLiteral("n")},
                 {"o", settled ? at(settled) : QVariant(QMetaType(QMetaType::QString))}});
}

// Always books to card C001 with kind '1' and type '01'. bill "CZ" marks a recharge; "XF" is used
// with a negative add for spending. CreateDateTime is fixed at 11:00 of the given day.
inline void addRecharge(const QString& code, const QDate& day, const char* bill,
                        const QString& shift, const QString& user, double add, double bonus,
                        double fee) {
    db::execute(QStringLiteral("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, "
                               "MemberType, CardTypeCode, AddMoney, ZsMoney, AddShipFree, "
                               "BanCiCode, CreateUser, CreateDateTime) VALUES (:c, :d, :b, "
                               "'C001', '1', '01', :a, :z, :f, :s, :u, :t)"),
                {{"c", code},
                 {"d", db::toDbDate(day)},
                 {"b", QString::fromLatin1(bill)},
                 {"a", add},
                 {"z", bonus},
                 {"f", fee},
                 {"s", shift},
                 {"u", user},
                 {"t", db::toDbDateTime(QDateTime(day, QTime(11, 0)))}});
}

// The card-ledger rows of the two private-training purchases of seedReportClub, each naming
// its purchase: SJ1 taken in shift 1 by u1, SJ2 in shift 10 by u2.
inline void addTrainingPurchaseLedger() {
    // The amounts −300 and −200 mirror the MoneyTotal of SJ1 and SJ2. This ledger is the only
    // place that ties SJ2 to shift 10, because SY_PrivateTeach rows carry no shift. XF2 and XF3 do
    // not clash with XF1 from seedReportClub.
    db::execute(QStringLiteral("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, "
                               "CardCode, MemberType, CardTypeCode, AddMoney, ZsMoney, BanCiCode, "
                               "CreateUser, CreateDateTime) VALUES ('XF2', :d, 'XF', 'SJ1', "
                               "'C001', '1', '01', -300, 0, '1', 'u1', :t1), ('XF3', :d, 'XF', "
                               "'SJ2', 'C001', '1', '01', -200, 0, '10', 'u2', :t2)"),
                {{"d", db::toDbDate(QDate(2014, 9, 1))},
                 {"t1", at("2014-09-01 11:00:00")},
                 {"t2", at("2014-09-01 23:00:00")}});
}

// The small club of the report tests (amounts worked out by hand in the tests):
//  2014-09-01 JZ1 shift 1, user u1: 2 可乐 à 5, 1 按摩 100 at 80, 1 矿泉水 3 given free,
//             a cancelled line; service 9, total discount 4, rounding 0.5, deposit 10;
//             paid 现金 50 + 会员卡 34.5.
//  2014-09-01 JZ2 shift 10, user u2: 1 可乐 5, 2 矿泉水 à 3; rounding 1; paid 银行卡 4 + 信用卡 6.
//  2014-09-02 JZX not checked out (never counts).
//  2014-09-03 JZ3 without shift and user: 2 按摩 à 100; paid 挂账 150 + 微信 50.
//  2014-09-04 00:00:00 JZ5 (just after the 3rd).
//  2013-09-03 JZ6: 4 可乐 à 5; 2013-01-15 JZ7: 1 按摩 100.
//  Deposits, a locker rent, private training and recharges on 2014-09-01 (and one deposit
//  on the 2nd).
inline void seedReportClub() {
    // These are the lookup rows the reports read names from: two item types and three items, with
    // their OrderID values.
    db::execute(QStringLiteral("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) "
                               "VALUES ('01', '饮料', 1), ('02', '服务', 2)"));
    db::execute(QStringLiteral(
        "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, OrderID) VALUES "
        "('01', 'A01', '可乐', 1), ('01', 'A02', '矿泉水', 2), ('02', 'B01', '按摩', 3)"));
    // Shift codes '1' and '10' both start with the same character, so the two shifts differ only
    // by their full code.
    db::execute(QStringLiteral("INSERT INTO Sys_BanCi (BanCiCode, BanCiName) VALUES ('1', "
                               "'一班'), ('10', '十班')"));
    db::execute(QStringLiteral("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled) "
                               "VALUES ('u1', '张三', '01', 'n', 'n'), ('u2', '李四', '01', 'n', "
                               "'n')"));
    // A null QVariant typed as a string, used in place of a shift or user that is absent.
    const QVariant none(QMetaType(QMetaType::QString));

    addCheckout(QStringLiteral("JZ1"), "2014-09-01 10:00:00", QStringLiteral("1"),
                QStringLiteral("u1"), {113, 3, 20, 9, 99, 4, 0.5, 10, 84.5},
                {{QStringLiteral("A01"), 2, 5, 10},
                 {QStringLiteral("B01"), 1, 100, 80},
                 {QStringLiteral("A02"), 1, 3, 0, "y"},
                 {QStringLiteral("A01"), 5, 5, 25, "n", "y"}},
                {{QStringLiteral("Cash"), 50}, {QStringLiteral("CzCard"), 34.5}});
    // JZ2: 5 + 6 = 11 and rounding 1 gives real 10, which is paid as 4 + 6.
    addCheckout(QStringLiteral("JZ2"), "2014-09-01 22:30:00", QStringLiteral("10"),
                QStringLiteral("u2"), {11, 0, 0, 0, 11, 0, 1, 0, 10},
                {{QStringLiteral("A01"), 1, 5, 5}, {QStringLiteral("A02"), 2, 3, 6}},
                {{QStringLiteral("YK"), 4}, {QStringLiteral("XYK"), 6}});
    // JZX passes "n" for isCheckOut, so its 500 must never appear in any checked-out total.
    addCheckout(QStringLiteral("JZX"), "2014-09-02 12:00:00", QStringLiteral("1"),
                QStringLiteral("u1"), {500, 0, 0, 0, 500, 0, 0, 0, 500},
                {{QStringLiteral("A01"), 100, 5, 500}}, {{QStringLiteral("Cash"), 500}}, "n");
    // JZ3 has no shift and no user; 200 is split into 150 on account and 50 by WX.
    addCheckout(QStringLiteral("JZ3"), "2014-09-03 09:00:00", none, none,
                {200, 0, 0, 0, 200, 0, 0, 0, 200}, {{QStringLiteral("B01"), 2, 100, 200}},
                {{QStringLiteral("GuaZhang"), 150}, {QStringLiteral("WX"), 50}});
    // JZ5 falls exactly at midnight at the start of the 4th, so it tests where the date range
    // ends.
    addCheckout(QStringLiteral("JZ5"), "2014-09-04 00:00:00", QStringLiteral("1"),
                QStringLiteral("u1"), {5, 0, 0, 0, 5, 0, 0, 0, 5},
                {{QStringLiteral("A01"), 1, 5, 5}}, {{QStringLiteral("Cash"), 5}});
    // JZ6 and JZ7 lie in 2013, outside the 2014 days of the other checkouts.
    addCheckout(QStringLiteral("JZ6"), "2013-09-03 15:00:00", QStringLiteral("1"),
                QStringLiteral("u1"), {20, 0, 0, 0, 20, 0, 0, 0, 20},
                {{QStringLiteral("A01"), 4, 5, 20}}, {{QStringLiteral("Cash"), 20}});
    addCheckout(QStringLiteral("JZ7"), "2013-01-15 15:00:00", QStringLiteral("1"),
                QStringLiteral("u1"), {100, 0, 0, 0, 100, 0, 0, 0, 100},
                {{QStringLiteral("B01"), 1, 100, 100}}, {{QStringLiteral("Cash"), 100}});

    // YJ1 is settled the same day at 10:00, YJ2 stays open, and YJ3 on the 2nd is also open.
    addDeposit(QStringLiteral("YJ1"), "2014-09-01 09:00:00", QStringLiteral("1"),
               QStringLiteral("u1"), 100, "2014-09-01 10:00:00");
    addDeposit(QStringLiteral("YJ2"), "2014-09-01 21:00:00", QStringLiteral("10"),
               QStringLiteral("u2"), 50, nullptr);
    addDeposit(QStringLiteral("YJ3"), "2014-09-02 09:00:00", QStringLiteral("1"),
               QStringLiteral("u1"), 30, nullptr);
    // The locker rent ZG1 of 20 is taken in shift 1 by u1 at 10:30 on the 1st.
    db::execute(QStringLiteral(
                    "INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                    "ChuWuGuiCode, HireMoney, BanCiCode, CreateUser, CreateDateTime) VALUES "
                    "('ZG1', :d, 'C001', '1', '01', 'G01', 20, '1', 'u1', :t)"),
                {{"d", db::toDbDate(QDate(2014, 9, 1))}, {"t", at("2014-09-01 10:30:00")}});
    // SJ1 at 11:00 by u1 and SJ2 at 23:00 by u2; vouDate keeps the full time here, unlike the
    // date-only ledger rows.
    db::execute(
        QStringLiteral("INSERT INTO SY_PrivateTeach (vouCode, vouDate, CardCode, MemberType, "
                       "CardTypeCode, pnl, MoneyTotal, CreateUser, CreateDateTime) VALUES ('SJ1', "
                       ":v1, 'C001', '1', '01', 'P01', 300, 'u1', :t1), ('SJ2', :v2, 'C001', '1', "
                       "'01', 'P01', 200, 'u2', :t2)"),
        {{"v1", at("2014-09-01 11:00:00")},
         {"t1", at("2014-09-01 11:00:00")},
         {"v2", at("2014-09-01 23:00:00")},
         {"t2", at("2014-09-01 23:00:00")}});
    // CZ1 recharges 1000 with 100 as gift and 20 as fee; XF1 is a spending of −50 on the same day
    // and shift.
    addRecharge(QStringLiteral("CZ1"), QDate(2014, 9, 1), "CZ", QStringLiteral("1"),
                QStringLiteral("u1"), 1000, 100, 20);
    addRecharge(QStringLiteral("XF1"), QDate(2014, 9, 1), "XF", QStringLiteral("1"),
                QStringLiteral("u1"), -50, 0, 0);
}

} // namespace vadu::test
