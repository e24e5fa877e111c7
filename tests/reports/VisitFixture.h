/*
 * Seeds one small club for the member visit and checkout report tests: reference rows first (card
 * types, members, wristbands, lockers, venues, items), then the visits, the checkouts that close
 * them, their payment lines, the bills' order lines and one deposit. Rows are tied together only
 * by the codes written here, so each checkout's opvouCode must name a visit inserted before it and
 * each payment's vouCode a checkout. Timestamps are bound through at, and text through a lambda
 * that turns a null pointer into SQL NULL.
 */
#pragma once

#include "ReportFixture.h"
#include "support/MemberSeed.h"

namespace vadu::test {

// The small club of the member visit and member checkout tests:
//  card types 01 金卡, 02 银卡; members M1 张三 (储值, 01), M2 李四 (储值, 02), M3 王五 (时段,
//  01); wristbands S01 (type 1), S02 and S03 (type 2); locker G01 (type 1); venue C01 (type 1).
//  Visits (bills):
//   K1 07-02 09:00 M1, S01, G01, user u1, left 11:00     K2 07-02 10:00 M3, S02, C01, user u2
//   K3 07-02 12:00 M2 cancelled                          K4 07-02 13:00 S03 without a card (NULL)
//   K7 07-02 14:00 card ''                               K5, K6 07-01 08:00/08:05 M2 and M1 on
//                                                        S01, a merged party under K5
//  Checkouts (their own card number empty, as the checkout writes it):
//   JZ1 07-02 11:00 of K1: 现金 50 + 会员卡 30 (M1); lines 2 可乐 à 5 and 1 按摩 40, one
//       cancelled line; a deposit YJ1 of 100 in cash on K1.
//   JZ2 07-02 12:00 of K2 (M3's bill), by user u2: 会员卡 80 paid with M2's card.
//   JZ3 07-01 09:00 of K5 (merged party): 会员卡 20 (M2).
//   JZ4 07-02 cash only; JZ5 07-02 会员卡 without a card number; JZ6 07-02 not checked out.
inline void seedVisitClub() {
    seedCardTypes({{.CardTypeCode = "01", .CardTypeName = "金卡", .OrderID = 1},
                   {.CardTypeCode = "02", .CardTypeName = "银卡", .OrderID = 2}});
    // M1 and M2 both have MemberType 1 and a balance of 100 but different card types (01 and 02).
    // M3 has MemberType 3, card type 01 and a balance of 0.
    seedMembers({{.CardCode = "M1",
                  .MemberType = "1",
                  .CardTypeCode = "01",
                  .MemberName = "张三",
                  .CardStatus = "1",
                  .CardYuE = 100},
                 {.CardCode = "M2",
                  .MemberType = "1",
                  .CardTypeCode = "02",
                  .MemberName = "李四",
                  .CardStatus = "1",
                  .CardYuE = 100},
                 {.CardCode = "M3",
                  .MemberType = "3",
                  .CardTypeCode = "01",
                  .MemberName = "王五",
                  .CardStatus = "1",
                  .CardYuE = 0}});
    // Wristband type 1 holds only S01, and type 2 holds S02 and S03.
    db::execute(QStringLiteral("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName) "
                               "VALUES ('1', '男宾'), ('2', '女宾')"));
    db::execute(QStringLiteral(
        "INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName) VALUES ('S01', "
        "'1', '男001'), ('S02', '2', '女002'), ('S03', '2', '女003')"));
    // One locker type with a single locker, which only K1 uses.
    db::execute(QStringLiteral("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, "
                               "ChuWuGuiTypeName) VALUES ('1', '大柜')"));
    db::execute(QStringLiteral("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, "
                               "ChuWuGuiName) VALUES ('G01', '1', '大柜01')"));
    // One venue type with a single venue, which only K2 uses.
    db::execute(QStringLiteral(
        "INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName) VALUES ('1', '球场')"));
    db::execute(QStringLiteral("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, "
                               "ChangDiName) VALUES ('C01', '1', '羽毛球1号')"));
    // One item type with items A01 and B01. The order lines below sell both on K1 and sell B01
    // again on K2.
    db::execute(QStringLiteral(
        "INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES ('01', '饮料', 1)"));
    db::execute(QStringLiteral(
        "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, OrderID) VALUES ('01', "
        "'A01', '可乐', 1), ('01', 'B01', '按摩', 2)"));

    // One bill per element. A null pointer becomes a NULL column, while "" stays an empty string:
    // that is what keeps K7's card apart from K4's NULL card, and it gives every unmerged bill an
    // empty MergevouCode.
    struct Visit {
        const char *code, *at, *card, *kind, *type, *name, *wristband, *locker, *venue, *user,
            *merged, *cancelled;
    };
    // K5 and K6 both carry K5 as MergevouCode, which makes them the merged party. K3 alone has
    // isCancel 'y'. K4 and K7 carry no member type, card type or name.
    const Visit visits[] = {
        {"K1", "2014-07-02 09:00:00", "M1", "1", "01", "张三", "S01", "G01", nullptr, "u1", "",
         "n"},
        {"K2", "2014-07-02 10:00:00", "M3", "3", "01", "王五", "S02", nullptr, "C01", "u2", "",
         "n"},
        {"K3", "2014-07-02 12:00:00", "M2", "1", "02", "李四", "S01", nullptr, nullptr, "u1", "",
         "y"},
        {"K4", "2014-07-02 13:00:00", nullptr, nullptr, nullptr, nullptr, "S03", nullptr, nullptr,
         "u1", "", "n"},
        {"K7", "2014-07-02 14:00:00", "", nullptr, nullptr, nullptr, "S03", nullptr, nullptr, "u1",
         "", "n"},
        {"K5", "2014-07-01 08:00:00", "M2", "1", "02", "李四", "S01", nullptr, nullptr, "u1", "K5",
         "n"},
        {"K6", "2014-07-01 08:05:00", "M1", "1", "01", "张三", "S01", nullptr, nullptr, "u1", "K5",
         "n"},
    };
    // A QVariant built from a QMetaType with no value is Qt's way of binding a typed SQL NULL.
    auto text = [](const char* s) {
        return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString));
    };
    // vouDate and CreateDateTime both get the visit time. LCDateTime is set only on K1, to 11:00;
    // every other bill leaves it NULL.
    for (const Visit& v : visits)
        db::execute(
            QStringLiteral("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, MemberType, "
                           "CardTypeCode, MemberName, ShouPaiCode, ChuWuGuiCode, ChangDiCode, "
                           "CreateUser, CreateDateTime, LCDateTime, MergevouCode, isCancel) "
                           "VALUES (:c, :d, :card, :k, :t, :n, :s, :g, :v, :u, :d2, :l, :m, :x)"),
            {{"c", text(v.code)},
             {"d", at(v.at)},
             {"card", text(v.card)},
             {"k", text(v.kind)},
             {"t", text(v.type)},
             {"n", text(v.name)},
             {"s", text(v.wristband)},
             {"g", text(v.locker)},
             {"v", text(v.venue)},
             {"u", text(v.user)},
             {"d2", at(v.at)},
             {"l", QByteArray(v.code) == "K1" ? at("2014-07-02 11:00:00")
                                              : QVariant(QMetaType(QMetaType::QString))},
             {"m", text(v.merged)},
             {"x", text(v.cancelled)}});

    struct Checkout {
        const char *code, *bill, *at, *isCheckOut;
    };
    // opvouCode links JZ1 to K1, JZ2 to K2, JZ3 to K5, JZ4 to K6, JZ5 to K7 and JZ6 to K4. JZ6
    // alone has isCheckOut 'n'.
    const Checkout checkouts[] = {
        {"JZ1", "K1", "2014-07-02 11:00:00", "y"}, {"JZ2", "K2", "2014-07-02 12:00:00", "y"},
        {"JZ3", "K5", "2014-07-01 09:00:00", "y"}, {"JZ4", "K6", "2014-07-02 12:30:00", "y"},
        {"JZ5", "K7", "2014-07-02 14:30:00", "y"}, {"JZ6", "K4", "2014-07-02 15:00:00", "n"},
    };
    // TotalMoney and RealMoney are fixed at 80, and CheckOutUser at 'u1', on every row. Only
    // CreateUser varies: u2 for JZ2, u1 for the rest. No card code is written to the checkout
    // rows.
    for (const Checkout& c : checkouts)
        db::execute(QStringLiteral("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, "
                                   "TotalMoney, RealMoney, CheckOutUser, CheckOutDateTime, "
                                   "CreateUser, isCheckOut) VALUES (:c, :d, :b, 80, 80, 'u1', "
                                   ":d2, :u, :k)"),
                    {{"c", text(c.code)},
                     {"d", at(c.at)},
                     {"b", text(c.bill)},
                     {"d2", at(c.at)},
                     {"u", QByteArray(c.code) == "JZ2" ? "u2" : "u1"},
                     {"k", text(c.isCheckOut)}});
    struct Payment {
        const char *checkout, *type;
        double money;
        const char *card, *kind, *cardType;
    };
    // Cash lines carry an empty card code and NULL kinds. JZ1 is split into 50 in cash and 30 on
    // M1. JZ2 is paid with M2's card although its bill is M3's. JZ5's card line has an empty card
    // code. JZ6 has a card line although its checkout is not checked out.
    const Payment payments[] = {
        {"JZ1", "Cash", 50, "", nullptr, nullptr}, {"JZ1", "CzCard", 30, "M1", "1", "01"},
        {"JZ2", "CzCard", 80, "M2", "1", "02"},    {"JZ3", "CzCard", 20, "M2", "1", "02"},
        {"JZ4", "Cash", 80, "", nullptr, nullptr}, {"JZ5", "CzCard", 80, "", "1", "01"},
        {"JZ6", "CzCard", 80, "M1", "1", "01"},
    };
    for (const Payment& p : payments)
        db::execute(QStringLiteral("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, "
                                   "CheckoutMoney, CardCode, MemberType, CardTypeCode) VALUES "
                                   "(:c, :t, :m, :card, :k, :ct)"),
                    {{"c", text(p.checkout)},
                     {"t", text(p.type)},
                     {"m", p.money},
                     {"card", text(p.card)},
                     {"k", text(p.kind)},
                     {"ct", text(p.cardType)}});
    // On K1, X1 (2 × 5 = 10) and X2 (1 × 40 = 40) count, while X3 (9 × 5 = 45) is cancelled. K2
    // has X4 (1 × 80 = 80). MoneyTotal is written as given rather than computed, so keep it equal
    // to number × price when editing these rows.
    db::execute(QStringLiteral(
                    "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, "
                    "MoneyTotal, isCancel, CreateDateTime) VALUES ('X1', 'K1', 'A01', 2, 5, 10, "
                    "'n', :t1), ('X2', 'K1', 'B01', 1, 40, 40, 'n', :t2), ('X3', 'K1', 'A01', 9, "
                    "5, 45, 'y', :t3), ('X4', 'K2', 'B01', 1, 80, 80, 'n', :t1)"),
                {{"t1", at("2014-07-02 09:10:00")},
                 {"t2", at("2014-07-02 09:20:00")},
                 {"t3", at("2014-07-02 09:30:00")}});
    // The deposit header sits on K1 at the visit's start time.
    db::execute(QStringLiteral("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, "
                               "CheckoutMoney) VALUES ('YJ1', 'K1', :d, 100)"),
                {{"d", at("2014-07-02 09:00:00")}});
    // Its single cash detail row matches the header's 100.
    db::execute(QStringLiteral("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, "
                               "CheckoutTypeCode, CheckoutMoney) VALUES ('YJ1', 1, 'Cash', 100)"));
}

} // namespace vadu::test
