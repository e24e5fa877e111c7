/*
 * Builds the club every checkout test starts from and the rows a test adds on top of it: member
 * cards, open bills that hold their wristband, locker and venue, order lines priced as ordering
 * writes them, and cash deposits. commitInput assembles a CheckoutCommitInput whose shown due and
 * deposits are figured from the lines and deposits on file at the moment of the call, so a change
 * made afterwards leaves the input stale, as the refusal tests need. value, text and count read
 * one scalar back. seedClub must run before any commit, because it fixes the program clock at
 * kNow.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QString>

namespace vadu::test {

// The club of the checkout tests, on 2026-12-12 14:00 (a Saturday), "admin" logged in:
//  card type "01" (rate 0.8) and "02" (rate 1); items
//   000001 plain 10.00 (service fee), 000002 food 50.00 (discountable, points, may be
//   given), 000003 drink 20.00 (discountable, type "02"), 000004 water 5.00 (in stock, cost
//   2), 000005 court time (timed by rule "01", price editable), 000006 shoes 30.00 (price
//   editable, commission 10%), 000007 towel 8.00 (in stock, commission 3 per piece);
//  store "01" of workstation "DESK1" with stock rows of 000004 (10 at 2) and 000007 (0);
//  wristbands S01-S03 and locker G01 free, venue V01 free.
inline const QDateTime kNow(QDate(2026, 12, 12), QTime(14, 0));

inline void seedClub() {
    // The ledger, leave and last-spending times the tests compare with kNow come from this clock;
    // the times written by addBill, addLine and addDeposit are derived from kNow directly.
    Clock::setFixed(kNow);
    // Both types have item-type rates and item prices off, so only the flat rate applies: type
    // "01" turns a discountable 50 into 40, type "02" leaves it at list price.
    seedCardTypes({{.CardTypeCode = "01",
                    .CardTypeName = "金卡",
                    .DiscountRate = 0.8,
                    .isItemTypeDiscount = "n",
                    .isItemPrice = "n"},
                   {.CardTypeCode = "02",
                    .CardTypeName = "普通卡",
                    .DiscountRate = 1,
                    .isItemTypeDiscount = "n",
                    .isItemPrice = "n"}});
    // isHWF is 'y' only on 000001, isJRKC 'y' only on 000004 and 000007, which get the stock rows
    // below, and isPriceRule 'y' with rule "01" only on 000005; the timing test inserts that
    // rule's rows itself.
    db::execute(
        "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, CbPrice, isGive, "
        "isDiscount, isEditPrice, isJiFen, isHWF, isSaleTc, SaleTcRate, SaleTcMoney, isJRKC, "
        "isPriceRule, PriceRuleCode, isSpecialPrice) VALUES "
        "('01', '000001', '门票', 10, 0, 'n', 'n', 'n', 'n', 'y', 'n', 0, 0, 'n', 'n', '', 'n'), "
        "('01', '000002', '套餐', 50, 0, 'y', 'y', 'n', 'y', 'n', 'n', 0, 0, 'n', 'n', '', 'n'), "
        "('02', '000003', '饮料', 20, 0, 'n', 'y', 'n', 'n', 'n', 'n', 0, 0, 'n', 'n', '', 'n'), "
        "('02', '000004', '矿泉水', 5, 2, 'y', 'n', 'n', 'n', 'n', 'n', 0, 0, 'y', 'n', '', 'n'), "
        "('03', '000005', '场地计时', 0, 0, 'n', 'n', 'y', 'n', 'n', 'n', 0, 0, 'n', 'y', '01', "
        "'n'), "
        "('04', '000006', '球鞋', 30, 0, 'n', 'n', 'y', 'n', 'n', 'y', 0.1, 0, 'n', 'n', '', 'n'), "
        "('04', '000007', '毛巾', 8, 0, 'n', 'n', 'n', 'n', 'n', 'y', 0, 3, 'y', 'n', '', 'n')");
    // Ties workstation DESK1 to store "01". commitInput names DESK1 as the machine, so checkout
    // stock leaves the rows inserted next.
    db::execute("INSERT INTO Sys_LocalConfig (MC_NM, storeCode, StoreSpaceCode) VALUES "
                "('DESK1', '01', '')");
    // kcMoney is kcNumber × kcPrice: 10 × 2 = 20 for 000004. 000007 starts at 0, so selling three
    // towels takes it to -3.
    db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                "kcPrice) VALUES ('000004', '01', '', 10, 20, 2), ('000007', '01', '', 0, 0, 0)");
    // Wristbands, locker and venue all start in status "KX"; addBill switches the ones a bill
    // holds to "ZY".
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, Status) "
                "VALUES ('S01', '01', 'S01', 'KX'), ('S02', '01', 'S02', 'KX'), "
                "('S03', '01', 'S03', 'KX')");
    db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, "
                "Status, vouCode) VALUES ('G01', '01', 'G01', 'KX', '')");
    db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, Status, "
                "vouCode) VALUES ('V01', '01', 'V01', 'KX', '')");
}

// The fields go in this order: code, balance, type, memberType, overdraft, limit, status. So
// {"C1", 500, "02"} is a 500 card of type "02" with the defaults after it.
struct CheckoutCard {
    QString code;
    double balance = 0;
    QString type = QStringLiteral("01");
    QString memberType = QStringLiteral("1");
    QString overdraft = QStringLiteral("n");
    double limit = 0;
    QString status = QStringLiteral("1");
};

inline void addCheckoutCard(const CheckoutCard& c) {
    // Unlike addCard's cards these start with 0 points and no password. The chip is "CHIP-" plus
    // the code, which is how cardDiscounts finds C3 as CHIP-C3.
    seedMember({.CardCode = c.code,
                .ChipCode = QStringLiteral("CHIP-") + c.code,
                .MemberType = c.memberType,
                .CardTypeCode = c.type,
                .CardStatus = c.status,
                .CardYuE = c.balance,
                .CardJiFen = 0,
                .XFMoneyTotal = 0,
                .JiFenTotal = 0,
                .isOverdraft = c.overdraft,
                .Overdraft = c.limit});
}

// Tests fill it by position. For example, {"G2", "", "S02", "BD1", false, "", "V01"} is bill G2:
// no card, wristband S02, merge group BD1, not main, no locker, venue V01.
struct Bill {
    QString vouCode;
    QString card;
    QString wristband;
    QString merge;
    bool main = false;
    QString locker;
    QString venue;
};

// An open bill holding its wristband, locker and venue.
inline void addBill(const Bill& b) {
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, MergevouCode, "
                "isMainVouCode, SubShouPaiCode, CardCode, ShouPaiCode, ChuWuGuiCode, "
                "ChangDiCode, BegDateTime) VALUES (:v, :d, '01', :m, :main, '', :c, :s, :g, "
                ":cd, :d)",
                {{"v", b.vouCode},
                 {"d", db::toDbDateTime(kNow.addSecs(-3600))},
                 {"m", b.merge},
                 {"main", b.main ? "y" : "n"},
                 {"c", b.card},
                 {"s", b.wristband},
                 {"g", b.locker},
                 {"cd", b.venue}});
    // Each held resource is marked "ZY". Locker and venue also take the bill's vouCode, the
    // wristband only its status, and an empty code leaves that table alone.
    if (!b.wristband.isEmpty())
        db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :s",
                    {{"s", b.wristband}});
    if (!b.locker.isEmpty())
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'ZY', vouCode = :v WHERE ChuWuGuiCode = :g",
                    {{"v", b.vouCode}, {"g", b.locker}});
    if (!b.venue.isEmpty())
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE ChangDiCode = :g",
                    {{"v", b.vouCode}, {"g", b.venue}});
}

// Filled by position too; charged left at -1 means the line is charged at its list price.
struct Line {
    QString kvouCode;
    QString bill;
    QString item;
    double number = 1;
    double price = 0; // list price; the line's price too unless `charged` is set
    double discount = 1;
    bool give = false;
    double charged = -1;
    QString salePnl;
};

// A line as ordering writes it: MoneyTotal = price × number × Discount.
inline void addLine(const Line& l) {
    // charged replaces only the charged price. {"L1", "B1", "000001", 1, 86} writes price and
    // MoneyTotal 86, and {"F2", "B1", "000002", 1, 50, 0.5} writes 50 × 1 × 0.5 = 25. Itemprice
    // keeps the list price, and a gift still gets its full MoneyTotal here.
    const double price = l.charged >= 0 ? l.charged : l.price;
    // CbPrice is copied from the item by subselect, so it follows any update a test made to
    // Sp_ItemDetail before adding the line.
    db::execute(
        "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, price, "
        "CbPrice, Discount, MoneyTotal, isGive, SalePnl, CreateDateTime) VALUES (:k, :v, :i, :n, "
        ":ip, :p, (SELECT CbPrice FROM Sp_ItemDetail WHERE ItemCode = :i), :d, :m, :g, :sp, :t)",
        {{"k", l.kvouCode},
         {"v", l.bill},
         {"i", l.item},
         {"n", l.number},
         {"ip", l.price},
         {"p", price},
         {"d", l.discount},
         {"m", price * l.number * l.discount},
         {"g", l.give ? "y" : "n"},
         {"sp", l.salePnl},
         {"t", db::toDbDateTime(kNow.addSecs(-600))}});
}

// A deposit of `money` taken in cash on a bill.
inline void addDeposit(const QString& vouCode, const QString& bill, double money) {
    // Head and its one Cash detail row carry the same money; the refusal test adds a second detail
    // row to YJ1 to change the deposit behind a prepared input.
    db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, CheckoutMoney) "
                "VALUES (:v, :b, :d, :m)",
                {{"v", vouCode}, {"b", bill}, {"d", db::toDbDateTime(kNow)}, {"m", money}});
    db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                "CheckoutMoney) VALUES (:v, 1, 'Cash', :m)",
                {{"v", vouCode}, {"m", money}});
}

// The commit input of a bill (or group) with the due and deposits as the dialog shows them
// now, paid by `payments`.
inline orderdesk::CheckoutCommitInput commitInput(const orderdesk::CheckoutScope& scope,
                                                  std::vector<orderdesk::PaymentEntry> payments,
                                                  const QString& card = {}) {
    using namespace orderdesk;
    CheckoutCommitInput in;
    in.scope = scope;
    in.payments = std::move(payments);
    // One code fills both member fields; an empty card leaves both empty, which is how walk-in and
    // cash-only tests commit without a member.
    in.memberCardCode = card;
    in.typedCardCode = card;
    // The due is figured with the fresh input's default adjustments. Tests that set adjustments
    // later recompute shownDue themselves. For example, five lines of 10 against an 80 deposit
    // give -30.
    const double deposits = LoadCheckoutDeposits(scope);
    const RecalcResult r =
        RecalcCheckout(SumOrderLines(LoadCheckoutLines(scope)), in.adjustments, deposits, {});
    in.shownDue = r.amounts.RealMoney;
    in.shownDeposits = r.amounts.YaJiMoney;
    in.machineName = QStringLiteral("DESK1");
    in.shiftCode = QStringLiteral("01");
    in.userId = QStringLiteral("admin");
    return in;
}

inline double value(const QString& sql, const QVariantMap& binds = {}) {
    return db::scalar(sql, binds).toDouble();
}
inline QString text(const QString& sql, const QVariantMap& binds = {}) {
    return db::scalar(sql, binds).toString();
}
inline int count(const QString& table) {
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace vadu::test
