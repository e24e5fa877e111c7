#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vadu::orderdesk {

// A purchase of trainer hours as the purchase page's entry gathers it. The card is the one of
// the entry's last successful lookup (its card number, not a chip number).
struct PurchaseInput {
    QString vouCode; // the "SJ" number drawn when the entry started; drawn here when empty
    QDate vouDate;
    QString CardCode;
    QString pnl;
    double Price = 0;
    double Number = 0;
    double GiveNumber = 0;
    QString Memo;
    QString BanCiCode;
    QDateTime CreateDateTime; // when the entry started; now when invalid
    framework::WriteRight right = {}; // asked first inside the transaction
};

struct PurchaseResult : framework::Outcome {
    QString vouCode;
    QString ledgerVouCode; // the "XF" row of the card ledger
    double MoneyTotal = 0;
    double NumberTotal = 0;
};

// The amount of a purchase: price × bought hours (gift hours are free), in cents.
double purchaseAmount(double price, double number);

// Whether the trainer number names a staff member flagged as trainer.
bool isTrainer(const QString& pnl);

// Saves a purchase in one transaction: the SY_PrivateTeach row, the card debited (balance
// down, spending, points and points total up by the amount, one point per unit of money)
// and the "XF" ledger row with memo "私教[pnl]购买". The card is read again and locked
// inside the transaction; refusals, in this order: "请输入购买日期!", "请输入私教工号!",
// "私教工号[pnl]不存在,请查证!", the card gone ("无效的会员卡号,请重新输入!") or frozen / lost
// since the lookup (the lookup's texts), "卡中余额不足[amount],请及时充值!" (the balance plus
// the overdraft allowance must cover the amount; an overdraft card with allowance 0 has no
// limit). The trainer's refusals send the operator back to the entry's trainer number (edtPnl;
// an unknown one in an error box), the others to its card box (edtCardCode). A refusal or a
// database failure (the outcome's error) writes nothing.
PurchaseResult PurchasePrivateTeach(const PurchaseInput& input);
// The refusals of PurchasePrivateTeach on the card as it stands now, without writing (for the
// entry's question before the save).
framework::Check checkPurchase(const PurchaseInput& input);

struct DeletePurchaseResult : framework::Outcome {
    QString ledgerVouCode;
    double refunded = 0;
};

// Deletes an unused purchase with its refund in one transaction: the card gets the amount
// back and loses the points ("XF" ledger row, memo "私教[pnl]购买删除,返还金额"), whatever
// its status. The delete is conditional on the purchase still being unused, so a
// consumption booked meanwhile blocks it. Refusals: "没有可删除数据!" (the purchase is gone),
// "私教已经使用了,不允许删除", "会员卡号[card]已不存在,不允许删除!", all in a warning box.
// Refused first unless the operator holds `right` now.
DeletePurchaseResult DeletePurchase(const QString& vouCode, const QString& banCiCode,
                                    const framework::WriteRight& right = {});

} // namespace vadu::orderdesk
