#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"
#include "orderdesk/checkout/CheckoutScope.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"
#include "orderdesk/checkout/rules/CommitRules.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace vadu::orderdesk {

// The operations of the checkout dialog. They run on the shared connection. The reads throw
// db::DbError on a database failure; the operations that answer a framework::Outcome carry
// their refusal or the database's error there instead (nothing of a failed transaction
// stays written).

// The bills of a checkout as the dialog opens them.
struct CheckoutBills {
    // Rows read by column name without regard to case (PostgreSQL reports lower case).
    std::vector<QSqlRecord> bills;    // every column of the uncancelled bills, by vouCode
    std::vector<QSqlRecord> deposits; // the deposits' payment rows: vouCode, RowNo,
                                      // CheckoutTypeCode, CheckoutTypeName, CheckoutMoney,
                                      // opvouCode (whatever the deposit's state)
    double depositTotal = 0;          // Σ CheckoutMoney of those rows
    // The caption's text after "项目结账 - ": "手牌号：" + wristband (+ " 子单手牌号：" + sub
    // list for a merge group's main bill); a bill outside a group, or the bill a group without
    // a main bill was opened through, is named "手牌号：" + wristband, else "开单号：" + bill
    // number (the number asked for when no such bill was read).
    QString captionText;
    // The member card of the bill (of the group's main bill); empty when none. For a group
    // without a main bill it is not known (memberKnown false: the dialog keeps its card).
    QString MemberCardCode;
    bool memberKnown = true;
};
CheckoutBills LoadCheckoutBills(const CheckoutScope& scope);

// The payment types in use (not stopped), in their order: one row each in the payment grid.
std::vector<CheckoutPaymentType> LoadCheckoutPaymentTypes();

// The salesperson's commission of an open line (lineCommission).
struct LineCommission {
    QString kvouCode;
    double TcMoney = 0;
};

// The lines of the checkout's bills as they are summed: every uncancelled line, whatever its
// isCheckOut, with its item's flags. With `commissions`, the commission of every line not yet
// checked out that has a salesperson and an item with commission is added there.
std::vector<CheckoutLine> LoadCheckoutLines(const CheckoutScope& scope,
                                            std::vector<LineCommission>* commissions = nullptr);

// The deposits taken on the checkout's bills (Σ of their payment rows).
double LoadCheckoutDeposits(const CheckoutScope& scope);

// The member found by a card (card number or chip number).
struct CheckoutMember {
    QSqlRecord values; // ChipCode, CardCode, MemberName, MemberType, CardStatus, CardTypeCode,
                       // CardTypeName, DiscountRate (1 when empty), SalePnl, CardYuE,
                       // CZMoneyTotal, XFMoneyTotal, CardJiFen, JiFenTotal, isOverdraft,
                       // Overdraft
    QString text(const QString& field) const { return values.value(field).toString(); }
    double number(const QString& field) const { return values.value(field).toDouble(); }
    QString cardCode() const { return text(QStringLiteral("CardCode")); }
};
// Refused with "无效的会员卡号[x]!" (no card: the member panel is cleared),
// "会员卡号[x]已禁用,暂不能使用!" or "会员卡号[x]已挂失,暂不能使用!" (the panel keeps its card);
// x is `typed`. A database failure is the outcome's error.
struct MemberLookup : framework::Outcome {
    std::optional<CheckoutMember> member; // set when an active card was found
    bool clearPanel = false;              // no card: clear the panel and the dialog's card
    // The photo: nothing when the member has no photo row (the picture stays), an empty
    // array for a row without a picture (cleared), else the JPEG bytes.
    std::optional<QByteArray> photo;
    bool found() const { return member.has_value(); }
};
// Looks a card up by `cardText` (trimmed); `typed` is the card box's text for the messages.
// A found active card gets its card type's discounts written onto the lines of the
// checkout's bills (ApplyCardDiscounts).
MemberLookup LoadCheckoutMember(const CheckoutScope& scope, const QString& cardText,
                                const QString& typed);

// Writes a card type's discounts onto the lines of the checkout's bills: non-gift,
// uncancelled, not checked-out lines of discountable items get the card's rate ("卡折扣"),
// then the rate of their item type when the card type has rates by item type ("卡项目类型折扣"),
// then the member price with rate 1 when it has member prices ("会员价"); MoneyTotal follows
// (price × number × Discount). One short transaction. Answers false (nothing written) when
// the card type does not exist.
bool ApplyCardDiscounts(const CheckoutScope& scope, const QString& cardTypeCode);

// 修改单价 on the line `kvouCode`: refused for a line of a time-charged item ("计时项目[<item>],
// 不允许修改单价!") or a negative price ("项目单价不能小于0!"); otherwise price := `price`,
// Discount 1, "手改单价", the edit stamp and memo, MoneyTotal := price × number, and the
// operation log "修改单价", in one transaction, refused first unless the operator holds `right`
// now.
// A line checked out or cancelled meanwhile is refused ("此单已结账或已取消,请刷新!"), so is a
// line total out of the money range; a database failure is the outcome's error.
framework::Outcome EditLinePrice(const QString& kvouCode, double price, const QDateTime& now,
                                 const framework::WriteRight& right = {});
// 项目打折 on the line: a rate outside 0 to 1 is refused ("折扣率不能小于0或大于1!"); otherwise
// Discount := rate, "手改折扣", MoneyTotal := price × number × rate, and the operation log
// "修改折扣率"; refused first unless the operator holds `right` now.
framework::Outcome EditLineDiscount(const QString& kvouCode, double rate,
                                    const framework::WriteRight& right = {});

// What the checkout dialog hands to the commit.
struct CheckoutCommitInput {
    CheckoutScope scope;
    CheckoutAdjustments adjustments;
    std::vector<PaymentEntry> payments; // the payment grid's rows in order
    QString memberCardCode;             // the loaded member's card; empty when none
    QString typedCardCode;              // the card box as typed (messages)
    double shownDue = 0;                // 应收金额 and 已收押金 as the cashier saw them
    double shownDeposits = 0;
    QString machineName;
    QString shiftCode;
    QString userId;
    QString checkOutLC;          // the workstation's Sys_LocalConfig.isCheckOutLC
    QString chuWuGuiSetKX;       // and isChuWuGuiSetKX
    framework::WriteRight right; // the checkout right, asked first inside the transaction
};

// Written, refused (nothing written) or failed on the database (rolled back).
struct CheckoutCommitResult : framework::Outcome {
    bool reload = false; // the bills changed meanwhile: reload before the next attempt
    QString vouCode;     // the "JZ" number
    QString ledgerVouCode;
    CheckoutAmounts amounts;
    std::vector<PaymentEntry> paymentRows;
    double points = 0;
};

// Refuses a payment, payment sum or adjustment that is not finite or out of the money range
// (checkoutInputRefusal), and a card payment without a loaded member, before anything. Writes the
// checkout in one transaction, or nothing:
//  - the operator must hold `right` as the user's row and role stand now (framework::askRightNow);
//  - the card of a "CzCard" row is read and locked, its status and cover tested on the row;
//  - the bills are closed by one conditional update that must hit every bill, still open
//    ("此单已结账或已取消,请刷新!"); the lines and deposits are summed again, and a due or
//    deposit total other than the cashier's refuses with "账单已变更,请重新结账!" (reload);
//  - the "JZ" head, dated now, with the amounts; the payment rows (change off the Cash row);
//  - the card debited (balance down, spending up, "XF" ledger row "结账支付金额"; a card of
//    MemberType "0" keeps its balance and gets no ledger row) and the points of the points
//    rule added when above 0 (not in the ledger);
//  - lines (with the salesperson's commission) and deposits marked with the checkout;
//    wristbands and venues freed, lockers and rentals as isCheckOutLC / isChuWuGuiSetKX say,
//    the bills marked left (walk-ins always, members with isCheckOutLC "1");
//  - the goods taken off the workstation's stock (pro_ItemXDAlterStock).
// The figures summed inside the transaction are checked by checkCommit; its refusal's text
// comes back as the refusal (the dialog checks before it calls). Every refusal is an
// information box. A database failure comes back as the error,
// after the rollback.
CheckoutCommitResult CommitCheckout(const CheckoutCommitInput& input);

// For tests: called inside the commit's transaction right after the head row is written.
void setCommitHeadHookForTests(std::function<void()> hook);

} // namespace vadu::orderdesk
